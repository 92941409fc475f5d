/*
 * Reads numbers from a byte stream with one character of lookahead. Bytes come in through fetch,
 * which applies the text-mode rules; peek_char holds one of them, next_char consumes it and counts
 * lines, and both scanners are built on that pair. start_reader has to run before any other call.
 * A scanner writes its result only when it returns Ok, and the character that ended a number stays
 * unread for the next call.
 */
#include "game/text_scan.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr int EndOfFileMark = 0x1A;
// One byte less than the array, so the terminating zero always fits: 23 characters of a 24-byte
// token.
constexpr int TokenRoom = static_cast<int>(sizeof(TextReader{}.token)) - 1;
// Longer than any number a person writes; a longer one is refused rather than cut.
constexpr int DoubleRoom = 64;

int fetch(TextReader* reader) {
    if (reader->ended) return EOF;
    int c = std::getc(reader->file);
    // The end is remembered in ended because a 0x1A may have more bytes behind it; without the
    // flag the next call would read on past it.
    if (c == EOF || (reader->text_mode && c == EndOfFileMark)) {
        reader->ended = true;
        return EOF;
    }
    if (reader->text_mode && c == '\r') {
        int after = std::getc(reader->file);
        if (after == '\n') return '\n';
        // A lone CR is returned as itself. The byte after it goes back to the stream, so the next
        // fetch still applies the 0x1A and CR checks to it.
        if (after != EOF) std::ungetc(after, reader->file);
    }
    return c;
}

bool is_space(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool is_digit(int c) { return c >= '0' && c <= '9'; }

void begin_token(TextReader* reader) { reader->token[0] = '\0'; }

void add_to_token(TextReader* reader, int c, int* length) {
    if (*length < TokenRoom) {
        // Only the log sees the token; keep it printable.
        reader->token[*length] = (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
        ++*length;
        reader->token[*length] = '\0';
    }
}

// Keeps what stands where a number was expected, for the log line.
int8_t refuse(TextReader* reader, int length) {
    // Consumes the rest of the word even when the token is full, so the next scan starts after it.
    // Characters the scanner already took stay in front: for "-abc" the token is "-abc", not
    // "abc".
    while (peek_char(reader) != EOF && !is_space(peek_char(reader))) {
        add_to_token(reader, next_char(reader), &length);
    }
    return ScanResult::NoNumber;
}

}  // namespace

void start_reader(TextReader* reader, FILE* file, bool text_mode) {
    reader->file = file;
    reader->text_mode = text_mode;
    reader->ended = false;
    reader->lookahead = NoLookahead;
    reader->line = 1;
    reader->token[0] = '\0';
}

int peek_char(TextReader* reader) {
    if (reader->lookahead == NoLookahead) reader->lookahead = fetch(reader);
    return reader->lookahead;
}

int next_char(TextReader* reader) {
    int c = peek_char(reader);
    // EOF is left in lookahead, so every later call returns it again. A line break counts only
    // when consumed, not when peeked at, which keeps line on the next unread character.
    if (c != EOF) reader->lookahead = NoLookahead;
    if (c == '\n') ++reader->line;
    return c;
}

void skip_space(TextReader* reader) {
    while (is_space(peek_char(reader))) next_char(reader);
}

int8_t scan_int(TextReader* reader, int32_t* out) {
    skip_space(reader);
    begin_token(reader);
    if (peek_char(reader) == EOF) return ScanResult::End;
    int length = 0;
    bool negative = false;
    if (peek_char(reader) == '+' || peek_char(reader) == '-') {
        negative = peek_char(reader) == '-';
        add_to_token(reader, next_char(reader), &length);
    }
    if (!is_digit(peek_char(reader))) return refuse(reader, length);
    int64_t magnitude = 0;
    bool too_large = false;
    while (is_digit(peek_char(reader))) {
        int digit = next_char(reader) - '0';
        add_to_token(reader, '0' + digit, &length);
        // Once too large, the value stops growing, so a long run of digits cannot overflow the
        // int64; the remaining digits are still consumed.
        if (!too_large) magnitude = magnitude * 10 + digit;
        // The limit is one above INT32_MAX because the negative side reaches further: -2147483648
        // passes, while 2147483648 without a sign gets through here and is refused by the check on
        // value below.
        if (magnitude > int64_t{INT32_MAX} + 1) too_large = true;
    }
    int64_t value = negative ? -magnitude : magnitude;
    if (too_large || value > INT32_MAX) return ScanResult::OutOfRange;
    *out = static_cast<int32_t>(value);
    return ScanResult::Ok;
}

int8_t scan_double(TextReader* reader, double* out) {
    skip_space(reader);
    begin_token(reader);
    if (peek_char(reader) == EOF) return ScanResult::End;
    char text[DoubleRoom + 1];
    int used = 0;
    int length = 0;
    bool too_long = false;
    auto take = [&]() {
        int c = next_char(reader);
        add_to_token(reader, c, &length);
        // The 65th character no longer fits, but the number is still read to its end, so the
        // stream stops behind it and not in the middle.
        if (used < DoubleRoom) {
            text[used++] = static_cast<char>(c);
        } else {
            too_long = true;
        }
    };
    if (peek_char(reader) == '+' || peek_char(reader) == '-') take();
    // Counts digits on both sides of the point together: "5." and ".5" are numbers, a lone "." or
    // "-" is not.
    int digits = 0;
    while (is_digit(peek_char(reader))) {
        take();
        ++digits;
    }
    if (peek_char(reader) == '.') {
        take();
        while (is_digit(peek_char(reader))) {
            take();
            ++digits;
        }
    }
    if (digits == 0) return refuse(reader, length);
    if (peek_char(reader) == 'e' || peek_char(reader) == 'E') {
        take();
        if (peek_char(reader) == '+' || peek_char(reader) == '-') take();
        // An exponent without digits, as in "1e" or "2e+", refuses the whole number, since the
        // characters already taken cannot be put back.
        if (!is_digit(peek_char(reader))) return refuse(reader, length);
        while (is_digit(peek_char(reader))) take();
    }
    if (too_long) return ScanResult::OutOfRange;
    text[used] = '\0';
    double value = std::strtod(text, nullptr);
    // strtod answers a number too large for a double, such as 1e999, with infinity.
    if (!std::isfinite(value)) return ScanResult::OutOfRange;
    *out = value;
    return ScanResult::Ok;
}
