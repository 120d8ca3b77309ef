#pragma once
// Where the lines go: standard output or a file, written in large pieces.
// A reader that went away (a closed pipe) is an end, not an error.
#include <string>

class OutputFile {
public:
    enum class State { Open, ReaderGone, Failed };

    // Standard output when path is empty; the file is created or truncated.
    // false with errno set when it can't be opened.
    bool Open(const std::string& path);
    ~OutputFile();

    // Filled by the caller; written once it holds enough.
    std::string& Buffer() { return m_buffer; }
    void FlushWhenFull();
    void Flush();
    State GetState() const { return m_state; }
    // The error of a failed write.
    int Error() const { return m_error; }

private:
    int m_fd = 1;
    bool m_owned = false;
    std::string m_buffer;
    State m_state = State::Open;
    int m_error = 0;
};
