#pragma once
// The requests zavexgui answers before start-up, so that they never touch
// the driver: --help and --version, and a refusal of any other option.
// Every other argument is the framework's (a file name opens a document).
#include <span>
#include <string>

struct InformationAnswer {
    bool answered = false; // false: none of ours, start Zavex
    int exitCode = 0;
    std::string output; // for standard output
    std::string error;  // for standard error
};

// `arguments` are those after the program's name.
InformationAnswer AnswerInformationRequest(std::span<const char* const> arguments);
