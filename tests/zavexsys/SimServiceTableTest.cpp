/*
 * Checks that the simulated service table and the simulated symbols agree, and that the symbol
 * file made from those symbols can be read line by line. The first test looks table entries up by
 * address, the second parses the file's text and compares its line count with the symbol list.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "zavexsys/sim/SimServiceTable.h"

using namespace zavexsys::sim;

namespace {

// The symbol whose start is nearest below the address, as the symbol
// engine's lookup finds it, and how far past it the address lies.
std::pair<std::string_view, std::uint32_t> Nearest(std::uint32_t address)
{
    // The starting distance is the largest 32-bit value, so the first symbol at or below the
    // address normally replaces it. With none, the name stays empty.
    std::pair<std::string_view, std::uint32_t> best{"", 0xFFFFFFFF};
    for (const SimSymbol& symbol : SimSymbols()) {
        const auto low = static_cast<std::uint32_t>(symbol.address);
        if (low <= address && address - low < best.second)
            best = {symbol.name, address - low};
    }
    return best;
}

TEST(SimServiceTable, TableEntriesMeetTheirSymbolsAsDocumented)
{
    const auto table = SimServiceTable();
    ASSERT_EQ(table.size(), 63u);
    EXPECT_LE(table.size(), 511u);
    EXPECT_EQ(Nearest(table[0]), std::make_pair(std::string_view("__x64_sys_read"), 0u));
    EXPECT_EQ(Nearest(table[39]), std::make_pair(std::string_view("__x64_sys_getpid"), 0u));
    EXPECT_EQ(Nearest(table[60]).second, 16u);
    EXPECT_EQ(Nearest(table[61]).second, 17u);
    EXPECT_EQ(table[62], 0u);
}

TEST(SimServiceTable, SymbolFileIsSortedLikeKallsyms)
{
    std::istringstream file(SimSymbolFile());
    std::string line;
    std::vector<std::string> header;
    // The size is tested before getline, so the loop stops after three header lines without
    // swallowing the first symbol.
    while (header.size() < 3 && std::getline(file, line))
        if (!line.starts_with("#"))
            header.push_back(line);
    EXPECT_EQ(header, (std::vector<std::string>{"zavex-symbols 1", "kind pdb", "module ntoskrnl.exe"}));
    std::uint64_t previous = 0;
    int symbols = 0;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string address, type, name, rest;
        fields >> address >> type >> name;
        EXPECT_EQ(address.size(), 16u) << line;
        EXPECT_EQ(type, "T") << line;
        EXPECT_FALSE(name.empty()) << line;
        // Reading a fourth field must fail, so a line holds exactly three.
        EXPECT_FALSE(fields >> rest) << line;
        const std::uint64_t value = std::stoull(address, nullptr, 16);
        // Strictly greater also rules out two symbols at one address, and an address of 0.
        EXPECT_GT(value, previous) << line;
        previous = value;
        ++symbols;
    }
    EXPECT_EQ(symbols, static_cast<int>(SimSymbols().size()));
}

} // namespace
