// The fuzz targets' working folder: a fresh tarnweald-fuzz-XXXXXX in the temp directory with
// Material/Data in it, where the game's relative paths land. It is the working directory only
// while an input runs, so libFuzzer's own relative paths (corpus folders, inputs to rerun) keep
// meaning the folder it was started in; it is removed when the process exits.
#pragma once

// From LLVMFuzzerInitialize: a crash is written while an input runs, so the artifact prefix is
// made absolute (the starting folder when none is given) before libFuzzer reads its flags.
void anchor_artifact_paths(int* argc, char*** argv);

// The scratch folder is the working directory for the lifetime of one of these.
class InScratchDir {
public:
    InScratchDir();
    ~InScratchDir();
    InScratchDir(const InScratchDir&) = delete;
    InScratchDir& operator=(const InScratchDir&) = delete;
};
