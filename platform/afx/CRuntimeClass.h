#pragma once
// Run-time class information: every framework class that declares itself
// dynamic carries one static CRuntimeClass, chained to its base. Classes that
// declare dynamic creation can also be made from their name alone, which is
// how document templates create their views.
#include <type_traits>
#include <typeinfo>

#include "platform/kernel32/WinTypes.h"

class CObject;
class CWnd;

struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    CObject* (*m_pfnCreateObject)(); // null: not dynamically creatable
    const CRuntimeClass* m_pBaseClass;
    // The C++ class this was declared for: an object whose dynamic type is
    // another (a class without a runtime class of its own) is not described
    // by the facts below.
    const std::type_info* exactType = nullptr;
    // A window class that leaves WindowProc, OnWndMsg and DefWindowProc as
    // CWnd has them, so its map alone decides where a message goes.
    bool keepsWindowRouting = false;

    // A fresh object of this class, or null (with ERROR_INVALID_FUNCTION as
    // the last error) when the class does not support dynamic creation.
    CObject* CreateObject() const;
    BOOL IsDerivedFrom(const CRuntimeClass* base) const;

    // The registered class of that exact name, or null. Only classes whose
    // IMPLEMENT_ macro is linked into the program are registered.
    static const CRuntimeClass* FromName(LPCSTR className);
    static CObject* CreateObject(LPCSTR className);
};

namespace zx::afx {

// True for CWnd and for a class derived from it that declares none of the
// three routing functions itself: `&T::f` names the class whose declaration
// lookup found. An override, even a private one, makes it false.
template <class T>
constexpr bool KeepsWindowRouting()
{
    if constexpr (requires {
                      &T::WindowProc;
                      &T::OnWndMsg;
                      &T::DefWindowProc;
                  }) {
        return std::is_same_v<decltype(&T::WindowProc), LRESULT (CWnd::*)(UINT, WPARAM, LPARAM)> &&
               std::is_same_v<decltype(&T::OnWndMsg), BOOL (CWnd::*)(UINT, WPARAM, LPARAM, LRESULT*)> &&
               std::is_same_v<decltype(&T::DefWindowProc), LRESULT (CWnd::*)(UINT, WPARAM, LPARAM)>;
    } else {
        return false;
    }
}

// Adds a class to the by-name registry; one static instance per IMPLEMENT_.
struct ClassRegistration {
    explicit ClassRegistration(const CRuntimeClass* runtimeClass);
};
} // namespace zx::afx

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)               \
public:                                           \
    static const CRuntimeClass class##class_name; \
    virtual const CRuntimeClass* GetRuntimeClass() const;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name)       \
    static CObject* CreateObject();

#define ZX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, creator)                                           \
    constinit const CRuntimeClass class_name::class##class_name = {                                               \
        #class_name,         static_cast<int>(sizeof(class_name)),       creator, RUNTIME_CLASS(base_class_name), \
        &typeid(class_name), ::zx::afx::KeepsWindowRouting<class_name>()};                                        \
    const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }                \
    static const ::zx::afx::ClassRegistration zxClassRegistration##class_name(RUNTIME_CLASS(class_name));

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) ZX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)           \
    CObject* class_name::CreateObject() { return new class_name; } \
    ZX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, class_name::CreateObject)
