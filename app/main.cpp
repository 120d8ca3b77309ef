#include <cstdio>
#include <span>

#include "app/CZavexGuiApp.h"
#include "app/InformationRequest.h"

// The one application object.
CZavexGuiApp theApp;

int main(int argc, char** argv)
{
    const std::span<const char* const> arguments(argv + (argc > 0 ? 1 : 0), argc > 1 ? argc - 1 : 0);
    if (const InformationAnswer answer = AnswerInformationRequest(arguments); answer.answered) {
        std::fputs(answer.output.c_str(), stdout);
        std::fputs(answer.error.c_str(), stderr);
        return answer.exitCode;
    }
    const int code = AfxWinMain(argc, argv);
    // Whoever started the program (a script, a desktop) learns that it could
    // not start; the box has told the person.
    return code == 0 && theApp.m_bStartupFailed ? 1 : code;
}
