/*
 * Checks the two readers that turn text into a symbol table, from single lines up to whole files.
 * ReadSymbolFile requires a header and rejects the entire text at the first bad line, whereas
 * ReadKallsyms takes a bare kernel listing and passes over what it can't read. Both drop entries
 * that aren't kernel code, and the table then answers lookups by offset from the lowest address it
 * kept.
 */
#include "platform/imagehlp/SymbolFile.h"

#include <gtest/gtest.h>

#include <string>

namespace zx::imagehlp {
namespace {

std::optional<LoadedSymbols> Read(const std::string& text) { return ReadSymbolFile(text); }

// Returns a plain value, not an optional: a listing without usable lines gives kind SymNone and an
// empty table instead of a refusal.
LoadedSymbols ReadKernelList(const std::string& text) { return ReadKallsyms(text); }

// Gives a name only for a symbol's exact start, so that a neighbour below can't pass for a match.
// The table is searched by offset, so the address must not lie below the recorded base, or the
// subtraction wraps.
std::string NameAt(const SymbolTable& table, DWORD address)
{
    const auto match = table.findAtOrBelow(address - table.recordedBase());
    return match && match->displacement == 0 ? std::string(match->name) : std::string("<none>");
}

TEST(SymbolLineTest, ReadsTheKernelsFormat)
{
    const auto plain = ParseSymbolLine("ffffffff813a7c80 T __x64_sys_getppid");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->address, 0xffffffff813a7c80ULL);
    EXPECT_EQ(plain->type, 'T');
    EXPECT_EQ(plain->name, "__x64_sys_getppid");
    EXPECT_FALSE(plain->inLoadableModule);

    // The bracketed field after the tab marks a symbol of a loadable module; it sets the flag that
    // lets the table leave the line out.
    const auto inModule = ParseSymbolLine("ffffffffc0a01000 t ext4_fill_super\t[ext4]");
    ASSERT_TRUE(inModule);
    EXPECT_TRUE(inModule->inLoadableModule);
}

TEST(SymbolLineTest, RejectsMalformedLines)
{
    // The standard strtoull accepts a sign and a 0x prefix, so a parser built on it has to reject
    // those rows itself. The row starting with 1fff has 17 hex digits, one more than 64 bits can
    // hold.
    for (const char* line : {
             "",
             "ffffffff81000000 T",                  // no name
             "xyz T name",                          // not hex
             "0x81000000 T name",                   // no prefix in this format
             "1ffffffff81000000 T name",            // more than 64 bits
             "ffffffff81000000 TT name",            // type is one letter
             "ffffffff81000000 T name [mod] extra", // too many fields
             "ffffffff81000000 T name mod",         // module field without brackets
             "-1 T name",
         })
        EXPECT_FALSE(ParseSymbolLine(line)) << line;
}

TEST(SymbolFileTest, HeaderGivesKindAndModule)
{
    const struct {
        const char* kind;
        SYM_TYPE type;
    } kinds[] = {{"none", SymNone},     {"coff", SymCoff},         {"cv", SymCv},  {"pdb", SymPdb},
                 {"export", SymExport}, {"deferred", SymDeferred}, {"sym", SymSym}};
    for (const auto& [kind, type] : kinds) {
        // A header without symbol lines is a valid file, whatever its kind.
        const auto loaded = Read(std::string("zavex-symbols 1\nkind ") + kind + "\nmodule ntoskrnl.exe\n");
        ASSERT_TRUE(loaded) << kind;
        EXPECT_EQ(loaded->kind, type) << kind;
        EXPECT_EQ(loaded->moduleName, "ntoskrnl.exe");
    }
}

TEST(SymbolFileTest, CommentsBlankLinesAndCrLfAreAllowed)
{
    // Comments may come before the first header line, between header lines and indented. The
    // carriage return must be stripped too, or it would become part of the kind, the module or the
    // symbol name.
    const auto loaded = Read("# symbols of a test\r\n\r\nzavex-symbols 1\r\n  # kind follows\r\nkind sym\r\n"
                             "module ntoskrnl.exe\r\n81000010 T first\r\n\r\n# between\r\n81000020 t second\r\n");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->table.size(), 2u);
    EXPECT_EQ(NameAt(loaded->table, 0x81000020), "second");
}

TEST(SymbolFileTest, RejectsWhatIsNotASymbolFile)
{
    // The three header lines are required, in this order and without extra fields. In the last row
    // one good symbol doesn't save the file: a single unreadable line rejects the whole text.
    for (const char* text : {
             "",
             "# only a comment\n",
             "zavex-symbols 2\nkind sym\nmodule ntoskrnl.exe\n",
             "kind sym\nzavex-symbols 1\nmodule ntoskrnl.exe\n",
             "zavex-symbols 1\nkind full\nmodule ntoskrnl.exe\n",
             "zavex-symbols 1\nkind sym extra\nmodule ntoskrnl.exe\n",
             "zavex-symbols 1\nkind sym\n",
             "zavex-symbols 1\nkind sym\nmodule\n",
             "zavex-symbols 1\nkind sym\n81000000 T name\n",
             "zavex-symbols 1\nkind sym\nmodule ntoskrnl.exe\n81000000 T good\nnot a symbol line\n",
         })
        EXPECT_FALSE(Read(text)) << text;
}

TEST(SymbolFileTest, KindNoneHoldsNoSymbols)
{
    // The symbol line is well formed, so the file is accepted, but kind none discards it.
    const auto loaded = Read("zavex-symbols 1\nkind none\nmodule ntoskrnl.exe\n81000000 T name\n");
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->table.empty());
}

TEST(SymbolTableTest, KeepsCodeSymbolsOnly)
{
    const auto loaded = Read("zavex-symbols 1\nkind sym\nmodule ntoskrnl.exe\n"
                             "0000000000000000 T hidden\n"       // address 0: never a name
                             "0000000000001000 A percpu_thing\n" // absolute
                             "ffffffff82000000 D some_data\n"
                             "ffffffff82000010 b some_bss\n"
                             "ffffffff81000000 T global_text\n"
                             "ffffffff81000100 t local_text\n"
                             "ffffffff81000200 W weak_text\n"
                             "ffffffffc0000000 T module_text\t[mod]\n");
    ASSERT_TRUE(loaded);
    // What stays is T, t and W, so local and weak code counts while data, absolute and module
    // entries don't.
    EXPECT_EQ(loaded->table.size(), 3u);
    // The base is the lowest address that was kept, cut to 32 bits. Had the entry at 0x1000
    // counted, the base would be 0x1000 and the offsets of the others would be wrong.
    EXPECT_EQ(loaded->table.recordedBase(), 0x81000000u);
    EXPECT_EQ(NameAt(loaded->table, 0x81000200), "weak_text");
}

TEST(SymbolTableTest, AliasesGiveTheGlobalNameListedLast)
{
    // The kernel's own listing of a system call entry and its aliases.
    const auto loaded = Read("zavex-symbols 1\nkind sym\nmodule ntoskrnl.exe\n"
                             "ffffffff813a7c70 t __pfx___do_sys_getppid\n"
                             "ffffffff813a7c80 t __do_sys_getppid\n"
                             "ffffffff813a7c80 T __ia32_sys_getppid\n"
                             "ffffffff813a7c80 T __x64_sys_getppid\n"
                             "ffffffff813a7d00 T global_first\n"
                             "ffffffff813a7d00 t local_later\n");
    ASSERT_TRUE(loaded);
    // Two global names share this address and the later line wins; the local name listed before
    // them loses.
    EXPECT_EQ(NameAt(loaded->table, 0x813a7c80), "__x64_sys_getppid");
    // A global name holds its place against a local one even when the local comes later, so order
    // decides only between equals.
    EXPECT_EQ(NameAt(loaded->table, 0x813a7d00), "global_first");
    // Six lines cover three different addresses, and an address keeps one entry.
    EXPECT_EQ(loaded->table.size(), 3u);
}

TEST(SymbolTableTest, SortsWhatComesUnsorted)
{
    const auto loaded = Read("zavex-symbols 1\nkind export\nmodule ntoskrnl.exe\n"
                             "81000300 T c\n81000100 T a\n81000200 T b\n");
    ASSERT_TRUE(loaded);
    // The base is 0x81000100, so the offset is 0x150, between b at 0x100 and c at 0x200. The match
    // is b with 0x50 left over, and its address comes back with the base added.
    const auto match = loaded->table.findAtOrBelow(0x81000250 - loaded->table.recordedBase());
    ASSERT_TRUE(match);
    EXPECT_EQ(match->name, "b");
    EXPECT_EQ(match->address, 0x81000200u);
    EXPECT_EQ(match->displacement, 0x50u);
}

TEST(KallsymsTest, KindFollowsWhetherAddressesAreShown)
{
    const auto shown = ReadKernelList("ffffffff81000000 T _text\nffffffff813a7c80 T __x64_sys_getppid\n");
    EXPECT_EQ(shown.kind, SymSym);
    EXPECT_EQ(shown.table.size(), 2u);

    // What a user without the right to see kernel addresses reads.
    const auto hidden = ReadKernelList("0000000000000000 T _text\n0000000000000000 T __x64_sys_getppid\n");
    EXPECT_EQ(hidden.kind, SymNone);
    EXPECT_TRUE(hidden.table.empty());

    EXPECT_EQ(ReadKernelList("").kind, SymNone);
}

TEST(KallsymsTest, PassesOverLinesItCannotRead)
{
    // Of the four lines only _text survives: the first and the blank one can't be parsed, and the
    // last belongs to a module. The same garbage would make ReadSymbolFile refuse the text.
    const auto loaded = ReadKernelList("garbage\nffffffff81000000 T _text\n\nffffffffc0000000 t m\t[mod]\n");
    EXPECT_EQ(loaded.kind, SymSym);
    EXPECT_EQ(loaded.table.size(), 1u);
}

} // namespace
} // namespace zx::imagehlp
