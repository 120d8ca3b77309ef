#pragma once
// Running processes and their image names, read as the process filter
// dialog reads them: from each process's own loader data.
#include <optional>
#include <string>
#include <vector>

#include "platform/kernel32/WinTypes.h"

struct ProcessImage {
    DWORD processId = 0;
    std::string imageName;
};

// Nothing when the process can't be opened or its image name read.
std::optional<std::string> ReadImageName(DWORD processId);

// Every process whose image name could be read.
std::vector<ProcessImage> ListProcessImages();
