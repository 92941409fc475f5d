// Replaced by the SDL platform layer.
