// zavex-sc query|stop|delete NAME: the user's service database from the
// command line, to look at and clean up what a crashed run left.
#include <iostream>
#include <string_view>

#include "ServiceCommands.h"

int main(int argc, char** argv)
{
    if (argc == 3) {
        const std::string_view command(argv[1]);
        if (command == "query")
            return QueryCommand(argv[2], std::cout, std::cerr);
        if (command == "stop")
            return StopCommand(argv[2], std::cout, std::cerr);
        if (command == "delete")
            return DeleteCommand(argv[2], std::cout, std::cerr);
    }
    std::cerr
        << "usage: zavex-sc query NAME   state of a service (exit 1 when it does not exist)\n"
           "       zavex-sc stop NAME    stop a running service\n"
           "       zavex-sc delete NAME  delete a service (once it has stopped), or an entry that can't be used\n";
    return 2;
}
