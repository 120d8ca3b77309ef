/*
 * Checks that classes can be found, created and compared at run time through their CRuntimeClass
 * records. The three small classes differ in what they declare: one can be created by name, one is
 * only known by type, and one declares nothing. Refusals are told apart by the last error.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/afx/afx.h"

namespace {

// Declared as dynamic but not as creatable, so it has a record with a name and a base but no way
// to make an object.
class CShape : public CObject {
    DECLARE_DYNAMIC(CShape)
};
IMPLEMENT_DYNAMIC(CShape, CObject)

class CSquare : public CShape {
    DECLARE_DYNCREATE(CSquare)
public:
    int m_nSide = 4;
};
IMPLEMENT_DYNCREATE(CSquare, CShape)

class CPlain : public CObject {};

TEST(RuntimeClass, CreatesRegisteredClassByName)
{
    std::unique_ptr<CObject> made(CRuntimeClass::CreateObject("CSquare"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetRuntimeClass(), RUNTIME_CLASS(CSquare));
    EXPECT_EQ(static_cast<CSquare*>(made.get())->m_nSide, 4);
    EXPECT_EQ(CRuntimeClass::FromName("CSquare"), RUNTIME_CLASS(CSquare));
}

TEST(RuntimeClass, RefusesUnknownAndNonCreatableClasses)
{
    SetLastError(0);
    EXPECT_EQ(CRuntimeClass::CreateObject("CNoSuchClass"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(CRuntimeClass::CreateObject(nullptr), nullptr);
    // Cleared again, so that the code checked below comes from this refusal and not from the one
    // before.
    SetLastError(0);
    EXPECT_EQ(RUNTIME_CLASS(CShape)->CreateObject(), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_FUNCTION);
    EXPECT_EQ(CRuntimeClass::FromName("csquare"), nullptr) << "names match exactly";
}

TEST(RuntimeClass, KindFollowsTheBaseChain)
{
    CSquare square;
    EXPECT_TRUE(square.IsKindOf(RUNTIME_CLASS(CSquare)));
    EXPECT_TRUE(square.IsKindOf(RUNTIME_CLASS(CShape)));
    EXPECT_TRUE(square.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(square.IsKindOf(RUNTIME_CLASS(CCmdTarget)));
    CPlain plain; // no declaration of its own: reports its nearest declared base
    EXPECT_EQ(plain.GetRuntimeClass(), RUNTIME_CLASS(CObject));
    EXPECT_STREQ(RUNTIME_CLASS(CSquare)->m_lpszClassName, "CSquare");
    EXPECT_EQ(RUNTIME_CLASS(CSquare)->m_nObjectSize, static_cast<int>(sizeof(CSquare)));
}

} // namespace
