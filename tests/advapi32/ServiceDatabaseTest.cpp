/*
 * Checks creating, opening, starting, stopping and deleting services against the real manager, by
 * the error code each request leaves. The fixture gives each test its own runtime directory, so
 * names such as ZXTEST can be used again from test to test.
 */
#include "ServiceFixture.h"

#include <filesystem>

namespace {

using ServiceDatabaseTest = ServiceFixture;

TEST_F(ServiceDatabaseTest, EntriesAreUniqueAndFoundByEveryManager)
{
    EXPECT_EQ(create("ZXTEST", R"(\opt\zavex\ZAVEX.SYS)"), ERROR_SUCCESS);
    EXPECT_EQ(create("ZXTEST", "/elsewhere"), ERROR_SERVICE_EXISTS);
    EXPECT_EQ(create("zxtest", "/elsewhere"), ERROR_SERVICE_EXISTS) << "names are case-insensitive";

    // A second manager handle must see the entry made through the fixture's, which shows that
    // entries do not belong to the handle that created them.
    SC_HANDLE other = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    ASSERT_NE(other, nullptr);
    SC_HANDLE service = OpenServiceA(other, "ZXTEST", SERVICE_ALL_ACCESS);
    EXPECT_NE(service, nullptr);
    CloseServiceHandle(service);
    CloseServiceHandle(other);
    EXPECT_EQ(state("ZXTEST"), SERVICE_STOPPED);
}

TEST_F(ServiceDatabaseTest, RefusalsCarryTheCodesOfThePlatform)
{
    EXPECT_EQ(withService("NOSUCH", [](SC_HANDLE) { return TRUE; }), ERROR_SERVICE_DOES_NOT_EXIST);
    EXPECT_EQ(create("bad/name", "/x"), ERROR_INVALID_NAME);
    EXPECT_EQ(create("", "/x"), ERROR_INVALID_NAME);
    // The line break in the image path must be refused, or the text after it could be read as a
    // line of its own in the stored entry.
    EXPECT_EQ(create("ZXTEST", "/x\nimage=/bin/sh"), ERROR_INVALID_PARAMETER) << "no smuggled entry lines";
    EXPECT_EQ(CreateServiceA(nullptr, "ZXTEST", "ZXTEST", SERVICE_ALL_ACCESS, SERVICE_KERNEL_DRIVER,
                             SERVICE_DEMAND_START, SERVICE_ERROR_NORMAL, "/x", nullptr, nullptr, nullptr, nullptr,
                             nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // A machine name other than the local one gives no manager.
    EXPECT_EQ(OpenSCManagerA("\\\\faraway", nullptr, SC_MANAGER_ALL_ACCESS), nullptr);

    ASSERT_EQ(create("ZXTEST", "/x"), ERROR_SUCCESS);
    EXPECT_EQ(stop("ZXTEST"), ERROR_SERVICE_NOT_ACTIVE);
    EXPECT_FALSE(CloseServiceHandle(reinterpret_cast<SC_HANDLE>(0x4444)));
}

TEST_F(ServiceDatabaseTest, AStoppedServiceIsDeletedAtOnce)
{
    ASSERT_EQ(create("ZXTEST", "/x"), ERROR_SUCCESS);
    SC_HANDLE service = OpenServiceA(manager, "ZXTEST", SERVICE_ALL_ACCESS);
    ASSERT_NE(service, nullptr);
    EXPECT_TRUE(DeleteService(service));
    // The handle is still open but its entry is gone, so a second delete reports a missing
    // service.
    EXPECT_FALSE(DeleteService(service));
    EXPECT_EQ(GetLastError(), ERROR_SERVICE_DOES_NOT_EXIST);
    CloseServiceHandle(service);
    EXPECT_EQ(create("ZXTEST", "/x"), ERROR_SUCCESS) << "the name is free again";
}

TEST_F(ServiceDatabaseTest, ARunningDaemonIsStoppedByDeviceAndTheServiceRemovedAfterward)
{
    ASSERT_EQ(create("ZAVEX", kSimDriver), ERROR_SUCCESS);
    ASSERT_EQ(start("ZAVEX"), ERROR_SUCCESS);
    EXPECT_EQ(start("ZAVEX"), ERROR_SERVICE_ALREADY_RUNNING);
    EXPECT_EQ(state("ZAVEX"), SERVICE_RUNNING);
    // The device can be opened under the service's name only while the service runs; after the
    // stop below the same open finds nothing.
    EXPECT_EQ(deviceOpenError("ZAVEX"), ERROR_SUCCESS);

    EXPECT_EQ(stop("ZAVEX"), ERROR_SUCCESS);
    EXPECT_EQ(state("ZAVEX"), SERVICE_STOPPED);
    EXPECT_EQ(stop("ZAVEX"), ERROR_SERVICE_NOT_ACTIVE);
    EXPECT_EQ(deviceOpenError("ZAVEX"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(remove("ZAVEX"), ERROR_SUCCESS);
    // The fixture's state returns 0 when the service cannot be opened, which here confirms the
    // removal.
    EXPECT_EQ(state("ZAVEX"), 0u);
}

TEST_F(ServiceDatabaseTest, AServicesFolderThatIsALinkIsRefusedNotFollowed)
{
    const std::string elsewhere = runtime.path() + "/elsewhere";
    ASSERT_EQ(::mkdir(elsewhere.c_str(), 0700), 0);
    // The manager was opened in SetUp, before the folder is swapped for a link. The create below
    // therefore tests the refusal on a handle already held, and OpenSCManagerA tests it on a new
    // one.
    std::filesystem::remove_all(runtime.path() + "/services");
    ASSERT_EQ(::symlink(elsewhere.c_str(), (runtime.path() + "/services").c_str()), 0);

    EXPECT_EQ(create("ZXTEST", "/x"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere)) << "no record or lock was made where the link leads";
}

} // namespace
