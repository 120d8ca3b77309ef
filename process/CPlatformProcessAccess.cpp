/*
 * Forwards the two operations of the process walks to the native query calls and
 * ReadProcessMemory, through one stateless object that GetPlatformProcessAccess hands to every
 * caller.
 */
#include "process/CNativeProcessAccess.h"

namespace {

class CPlatformProcessAccess : public CNativeProcessAccess {
public:
    NTSTATUS QueryInformation(HANDLE process, ULONG informationClass, PVOID buffer, ULONG length) override
    {
        if (process == NULL)
            return NtQuerySystemInformation(informationClass, buffer, length, NULL);
        return NtQueryInformationProcess(process, informationClass, buffer, length, NULL);
    }

    BOOL ReadMemory(HANDLE process, DWORD address, PVOID buffer, DWORD count) override
    {
        // The 32-bit address is widened unsigned, so one above 0x7FFFFFFF is not sign-extended
        // where pointers have 64 bits.
        return ReadProcessMemory(process, reinterpret_cast<LPCVOID>(static_cast<UINT_PTR>(address)), buffer, count,
                                 NULL);
    }
};

} // namespace

CNativeProcessAccess& GetPlatformProcessAccess()
{
    static CPlatformProcessAccess access;
    return access;
}
