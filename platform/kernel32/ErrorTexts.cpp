#include "platform/kernel32/ErrorTexts.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/kernel32/WinError.h"

namespace zx::kernel32 {
namespace {

// Pairs a code with its text. Both members are literal types, so the whole array can be constexpr
// and the order check below can read it during compilation.
struct Entry {
    DWORD code;
    // Points at a string literal, which lives as long as the program, so no copy is made and a
    // view handed out stays valid. The length counts the CR LF but not a terminator: "Access was
    // denied." with its CR LF gives 20.
    std::string_view text;
};

// Sorted by code.
constexpr std::array kTexts{
    Entry{ERROR_SUCCESS, "The operation completed successfully.\r\n"},
    Entry{ERROR_INVALID_FUNCTION, "The device does not know this request.\r\n"},
    Entry{ERROR_FILE_NOT_FOUND, "The file cannot be found.\r\n"},
    Entry{ERROR_PATH_NOT_FOUND, "The path cannot be found.\r\n"},
    Entry{ERROR_TOO_MANY_OPEN_FILES, "Too many files are open.\r\n"},
    Entry{ERROR_ACCESS_DENIED, "Access was denied.\r\n"},
    Entry{ERROR_INVALID_HANDLE, "The handle is not valid.\r\n"},
    Entry{ERROR_NOT_ENOUGH_MEMORY, "There is not enough memory for this operation.\r\n"},
    Entry{ERROR_BAD_FORMAT, "The file is not in a format that can be loaded.\r\n"},
    Entry{ERROR_INVALID_DATA, "The data is not valid.\r\n"},
    Entry{ERROR_OUTOFMEMORY, "There is not enough memory to finish this operation.\r\n"},
    Entry{ERROR_WRITE_PROTECT, "The medium is write-protected.\r\n"},
    Entry{ERROR_NOT_READY, "The device is not ready.\r\n"},
    Entry{ERROR_BAD_LENGTH, "The length given does not match what the request needs.\r\n"},
    Entry{ERROR_GEN_FAILURE, "A device attached to the system is not working.\r\n"},
    Entry{ERROR_SHARING_VIOLATION, "The device or file is in use by another process.\r\n"},
    Entry{ERROR_HANDLE_DISK_FULL, "The disk is full.\r\n"},
    Entry{ERROR_NOT_SUPPORTED, "This request is not supported.\r\n"},
    Entry{ERROR_DEV_NOT_EXIST, "The device does not exist.\r\n"},
    Entry{ERROR_FILE_EXISTS, "The file already exists.\r\n"},
    Entry{ERROR_INVALID_PARAMETER, "A parameter is not valid.\r\n"},
    Entry{ERROR_BROKEN_PIPE, "The other end of the connection has closed it.\r\n"},
    Entry{ERROR_DISK_FULL, "There is not enough space on the disk.\r\n"},
    Entry{ERROR_CALL_NOT_IMPLEMENTED, "This function is not available here.\r\n"},
    Entry{ERROR_INSUFFICIENT_BUFFER, "The buffer is too small for the data.\r\n"},
    Entry{ERROR_INVALID_NAME, "The name is not valid.\r\n"},
    Entry{ERROR_ALREADY_EXISTS, "The object already exists.\r\n"},
    Entry{ERROR_BAD_EXE_FORMAT, "The file is not a program that can be run.\r\n"},
    Entry{ERROR_FILENAME_EXCED_RANGE, "The name or path is too long.\r\n"},
    Entry{ERROR_BAD_FILE_TYPE, "This is not a regular file: a pipe, socket or device can't be used here.\r\n"},
    Entry{ERROR_FILE_TOO_LARGE, "The file would be larger than this system allows.\r\n"},
    Entry{ERROR_MORE_DATA, "More data is available.\r\n"},
    Entry{WAIT_TIMEOUT_ERROR, "The wait timed out.\r\n"},
    Entry{ERROR_NO_MORE_ITEMS, "There are no more items.\r\n"},
    Entry{ERROR_PARTIAL_COPY, "Only part of the memory could be read.\r\n"},
    Entry{ERROR_MR_MID_NOT_FOUND, "There is no text for this message number.\r\n"},
    Entry{ERROR_INVALID_ADDRESS, "The address is not valid.\r\n"},
    Entry{ERROR_NOACCESS, "The memory at this address cannot be read.\r\n"},
    Entry{ERROR_INVALID_FLAGS, "The flags are not valid.\r\n"},
    Entry{ERROR_INVALID_SERVICE_CONTROL, "The service does not accept this control.\r\n"},
    Entry{ERROR_SERVICE_REQUEST_TIMEOUT, "The service did not answer the start or control request in time.\r\n"},
    Entry{ERROR_SERVICE_NO_THREAD, "The service could not be started as a process.\r\n"},
    Entry{ERROR_SERVICE_DATABASE_LOCKED, "The service database is locked.\r\n"},
    Entry{ERROR_SERVICE_ALREADY_RUNNING, "The service is already running.\r\n"},
    Entry{ERROR_INVALID_SERVICE_ACCOUNT, "The service account is not valid.\r\n"},
    Entry{ERROR_SERVICE_DISABLED, "The service is disabled.\r\n"},
    Entry{ERROR_SERVICE_DOES_NOT_EXIST, "The service does not exist.\r\n"},
    Entry{ERROR_SERVICE_CANNOT_ACCEPT_CTRL, "The service cannot accept this control now.\r\n"},
    Entry{ERROR_SERVICE_NOT_ACTIVE, "The service is not running.\r\n"},
    Entry{ERROR_EXCEPTION_IN_SERVICE, "The service crashed.\r\n"},
    Entry{ERROR_DATABASE_DOES_NOT_EXIST, "The service database does not exist.\r\n"},
    Entry{ERROR_SERVICE_SPECIFIC_ERROR, "The service failed with an error of its own.\r\n"},
    Entry{ERROR_PROCESS_ABORTED, "The service process ended unexpectedly.\r\n"},
    Entry{ERROR_SERVICE_MARKED_FOR_DELETE, "The service is marked for deletion.\r\n"},
    Entry{ERROR_SERVICE_EXISTS, "The service already exists.\r\n"},
    Entry{ERROR_NO_UNICODE_TRANSLATION, "The text cannot be converted between character sets.\r\n"},
    Entry{ERROR_IO_DEVICE, "The device could not carry out the request.\r\n"},
    Entry{ERROR_DEVICE_NOT_CONNECTED, "The device is not connected.\r\n"},
    Entry{ERROR_NOT_FOUND, "The element was not found.\r\n"},
    Entry{ERROR_SERVICE_NOT_FOUND, "The service cannot be found.\r\n"},
    Entry{ERROR_NOT_ALL_ASSIGNED, "Not all of the privileges could be assigned.\r\n"},
    Entry{ERROR_NO_SUCH_PRIVILEGE, "The privilege does not exist.\r\n"},
    Entry{ERROR_PRIVILEGE_NOT_HELD, "The caller does not hold the privilege this needs.\r\n"},
    Entry{ERROR_INVALID_WINDOW_HANDLE, "The window handle is not valid.\r\n"},
    Entry{ERROR_INVALID_MENU_HANDLE, "The menu handle is not valid.\r\n"},
    Entry{ERROR_INVALID_ACCEL_HANDLE, "The accelerator table handle is not valid.\r\n"},
    Entry{ERROR_TLW_WITH_WSCHILD, "A child window needs a parent window.\r\n"},
    Entry{ERROR_CANNOT_FIND_WND_CLASS, "The window class is not registered.\r\n"},
    Entry{ERROR_WINDOW_OF_OTHER_THREAD, "The window belongs to another thread.\r\n"},
    Entry{ERROR_CLASS_ALREADY_EXISTS, "A window class of this name is already registered.\r\n"},
    Entry{ERROR_CLASS_DOES_NOT_EXIST, "The window class does not exist.\r\n"},
    Entry{ERROR_CLASS_HAS_WINDOWS, "The window class still has windows.\r\n"},
    Entry{ERROR_MENU_ITEM_NOT_FOUND, "The menu has no such entry.\r\n"},
    Entry{ERROR_TIMEOUT, "The operation timed out.\r\n"},
    Entry{ERROR_RESOURCE_NAME_NOT_FOUND, "The program holds no resource of that name.\r\n"},
};

// Compares each entry with the one before it. Equal codes fail as well as descending ones, so no
// code can be listed twice; a second entry for one code would never be found, as the search stops
// at the first.
constexpr bool SortedByCode()
{
    for (std::size_t i = 1; i < kTexts.size(); ++i)
        if (kTexts[i - 1].code >= kTexts[i].code)
            return false;
    return true;
}
// A new entry has to go to its place by numeric value, not at the end: code 7, say, would belong
// between ERROR_INVALID_HANDLE (6) and ERROR_NOT_ENOUGH_MEMORY (8). Anywhere else the build stops
// here.
static_assert(SortedByCode(), "keep the error texts sorted by code");

} // namespace

std::string_view ErrorText(DWORD code)
{
    // Finds the first entry whose code is not below the one asked for, in at most seven
    // comparisons for a table of this size. The lambda takes the entry first and the plain code
    // second, the order in which lower_bound passes them.
    auto it = std::lower_bound(kTexts.begin(), kTexts.end(), code,
                               [](const Entry& entry, DWORD c) { return entry.code < c; });
    // A lower bound is not yet a match. Code 7 lands on the entry for 8, so the codes differ and
    // the result is empty; a code above the last entry gives end(), which has to be tested before
    // it is dereferenced.
    return it != kTexts.end() && it->code == code ? it->text : std::string_view{};
}

} // namespace zx::kernel32
