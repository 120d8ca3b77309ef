#pragma once
// The commands of zavex-sc, each returning the process exit code and
// writing what the user reads to out (results) and err (failures).
#include <iosfwd>
#include <string>

int QueryCommand(const std::string& name, std::ostream& out, std::ostream& err);
int StopCommand(const std::string& name, std::ostream& out, std::ostream& err);
int DeleteCommand(const std::string& name, std::ostream& out, std::ostream& err);
