// Secrets from the environment or an owner-only file.
#include "engine/services/SecretSource.h"

#include <sys/stat.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace lframe::test {
namespace {

constexpr const char* kVariable = "LFRAME_TEST_SECRET";

class SecretSourceTest : public ::testing::Test {
protected:
    SecretSourceTest() { ::unsetenv(kVariable); }
    ~SecretSourceTest() override { ::unsetenv(kVariable); }

    std::filesystem::path secretFile(const std::string& text, mode_t mode) {
        auto path = dir_ / "secret";
        writeText(path, text);
        ::chmod(path.c_str(), mode);
        return path;
    }

    TempDir dir_;
};

TEST_F(SecretSourceTest, AnOwnerOnlyFileGivesItsTextWithoutTheLineBreak) {
    for (const char* text : {"s3cret\n", "s3cret\r\n", "s3cret"}) {
        auto secret = engine::readSecret(kVariable, secretFile(text, 0600));
        ASSERT_TRUE(secret) << secret.error();
        EXPECT_EQ(*secret, "s3cret");
    }
    EXPECT_EQ(engine::readSecret(kVariable, secretFile("readonly", 0400)).valueOr(""), "readonly");
}

TEST_F(SecretSourceTest, TheEnvironmentComesBeforeTheFileUnlessItIsEmpty) {
    auto file = secretFile("from-file", 0600);
    ::setenv(kVariable, "from-environment", 1);
    EXPECT_EQ(engine::readSecret(kVariable, file).valueOr(""), "from-environment");
    ::setenv(kVariable, "", 1);
    EXPECT_EQ(engine::readSecret(kVariable, file).valueOr(""), "from-file");
}

TEST_F(SecretSourceTest, AFileOthersCouldReadIsRefusedWithoutShowingTheSecret) {
    const std::pair<mode_t, const char*> cases[] = {
        {0640, "group or others have access"},
        {0604, "group or others have access"},
        {0660, "group or others have access"},
    };
    for (const auto& [mode, fragment] : cases) {
        auto secret = engine::readSecret(kVariable, secretFile("hunter2", mode));
        EXPECT_FALSE(secret);
        EXPECT_NE(secret.error().find(fragment), std::string::npos) << secret.error();
        EXPECT_NE(secret.error().find((dir_ / "secret").string()), std::string::npos)
            << secret.error();
        EXPECT_EQ(secret.error().find("hunter2"), std::string::npos) << secret.error();
    }
    EXPECT_NE(engine::readSecret(kVariable, dir_ / "missing").error().find("No such file"),
              std::string::npos);
    EXPECT_NE(engine::readSecret(kVariable, dir_.path()).error().find("not a regular file"),
              std::string::npos);
}

TEST_F(SecretSourceTest, NoVariableAndNoFileIsAnEmptySecretAndNoError) {
    auto secret = engine::readSecret(kVariable, {});
    ASSERT_TRUE(secret) << secret.error();
    EXPECT_EQ(*secret, "");
}

}  // namespace
}  // namespace lframe::test
