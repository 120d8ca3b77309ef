/*
 * Looks up the program's linked-in resources by numeric id. The Find functions all go through
 * ApplicationResources(), which substitutes an empty module when nothing was linked, so a lookup
 * then simply yields nullptr.
 */
#include "platform/kernel32/Resources.h"

namespace zx::res {
namespace {

// Scans linearly, so the first of duplicate ids wins. The result points into the table itself and
// is not the caller's to free.
template <class T>
const T* FindById(std::span<const T> table, WORD id)
{
    for (const T& entry : table)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

} // namespace

const Module& ApplicationResources()
{
    static const Module empty{};
    // The symbol is weak: its address is null when no definition was linked, so the address must
    // be tested before the object is used.
    return &g_zavexApplicationResources != nullptr ? g_zavexApplicationResources : empty;
}

const Dialog* FindDialog(WORD id) { return FindById(ApplicationResources().dialogs, id); }
const Bitmap* FindBitmap(WORD id) { return FindById(ApplicationResources().bitmaps, id); }

const Icon* FindIcon(WORD id) { return FindById(ApplicationResources().icons, id); }
const Menu* FindMenu(WORD id) { return FindById(ApplicationResources().menus, id); }
const AcceleratorTable* FindAccelerators(WORD id) { return FindById(ApplicationResources().accelerators, id); }
const Toolbar* FindToolbar(WORD id) { return FindById(ApplicationResources().toolbars, id); }

const char* FindString(WORD id)
{
    const StringEntry* entry = FindById(ApplicationResources().strings, id);
    return entry ? entry->text : nullptr;
}

} // namespace zx::res
