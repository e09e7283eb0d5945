// Which archive a program uses: URL forms, the order of option,
// environment, setting and default, passwords kept out of messages, and the
// utility's setting read without Qt.
#include "logger/archive/archive.h"

#include <gtest/gtest.h>

namespace vessor::archive {
namespace {

TEST(ArchiveUrl, Forms) {
    using Kind = ArchiveUrl::Kind;
    const struct {
        const char* text;
        std::optional<Kind> kind;
        const char* target;
    } cases[] = {
        {"none", Kind::None, ""},
        {"sqlite:/data/a.sqlite", Kind::Sqlite, "/data/a.sqlite"},
        {"sqlite:relative.db", Kind::Sqlite, "relative.db"},
        {"postgresql://host/db", Kind::Postgresql, "postgresql://host/db"},
        {"postgres://u@host:5433/db", Kind::Postgresql, "postgres://u@host:5433/db"},
        {"sqlite:", std::nullopt, ""},
        {"None", std::nullopt, ""},
        {"mysql://host/db", std::nullopt, ""},
        {"/data/a.sqlite", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        std::string error;
        const std::optional<ArchiveUrl> url = parseArchiveUrl(c.text, error);
        ASSERT_EQ(url.has_value(), c.kind.has_value()) << c.text;
        if (url) {
            EXPECT_EQ(url->kind, *c.kind) << c.text;
            EXPECT_EQ(url->target, c.target) << c.text;
        } else {
            EXPECT_FALSE(error.empty()) << c.text;
        }
    }
}

TEST(ArchiveUrl, PasswordsNeverShown) {
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"postgresql://ann:s3cret@db.site/archive", "postgresql://ann@db.site/archive"},
        {"postgresql://ann:p%40ss@db.site:5433/archive?sslmode=require",
         "postgresql://ann@db.site:5433/archive?sslmode=require"},
        {"postgresql://ann@db.site/archive?password=s3cret&sslmode=require",
         "postgresql://ann@db.site/archive?password=***&sslmode=require"},
        {"postgresql://db.site/archive", "postgresql://db.site/archive"},
        {"mysql://ann:s3cret@x/y", "mysql://ann@x/y"},
        {"sqlite:/home/ann/a:b@c.sqlite", "sqlite:/home/ann/a:b@c.sqlite"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(withoutPassword(c.text), c.shown);
        std::string error;
        parseArchiveUrl(c.text, error);
        EXPECT_EQ(error.find("s3cret"), std::string::npos) << error;
    }
}

TEST(ArchiveUrl, OptionThenEnvironmentThenSettingThenDefault) {
    const std::optional<std::string> none;
    const struct {
        std::optional<std::string> option, environment, setting;
        const char* text;
        UrlSource source;
    } cases[] = {
        {"sqlite:o", "sqlite:e", "sqlite:s", "sqlite:o", UrlSource::Option},
        {none, "sqlite:e", "sqlite:s", "sqlite:e", UrlSource::Environment},
        {"", "none", "sqlite:s", "none", UrlSource::Environment},
        {none, none, "postgresql://h/d", "postgresql://h/d", UrlSource::Setting},
        {none, "", "", "sqlite:/home/u/.local/share/vessor/archive.sqlite", UrlSource::Default},
    };
    for (const auto& c : cases) {
        const ArchiveChoice choice =
            chooseArchive({c.option, c.environment, c.setting, "/home/u/.local/share/vessor/archive.sqlite"});
        ASSERT_TRUE(choice.ok()) << choice.error;
        EXPECT_EQ(choice.url->text, c.text);
        EXPECT_EQ(choice.source, c.source);
        EXPECT_EQ(choice.url->isDefault, c.source == UrlSource::Default);
    }
    const ArchiveChoice bad = chooseArchive({none, "sqlite", "sqlite:s", "/d"});
    EXPECT_FALSE(bad.ok());
    EXPECT_EQ(bad.error.rfind("VESSOR_ARCHIVE: ", 0), 0u) << bad.error;
}

TEST(ArchiveUrl, DefaultFollowsXdgDataHome) {
    const struct {
        const char* dataHome;
        const char* home;
        const char* path;
    } cases[] = {
        {"/srv/data", "/home/u", "/srv/data/vessor/archive.sqlite"},
        {"", "/home/u", "/home/u/.local/share/vessor/archive.sqlite"},
        {"relative/data", "/home/u", "/home/u/.local/share/vessor/archive.sqlite"},
    };
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    for (const auto& c : cases) {
        ::setenv("XDG_DATA_HOME", c.dataHome, 1);
        ::setenv("HOME", c.home, 1);
        EXPECT_EQ(defaultArchivePath(), c.path);
    }
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", home.c_str(), 1);
}

// QSettings' INI form of the utility's settings file.
TEST(ArchiveUrl, SettingFromTheUtilitysFile) {
    const struct {
        const char* ini;
        std::optional<std::string> url;
    } cases[] = {
        {"[Settings]\nSaved%20Directory=/home/u\n\n[Archive]\nURL=postgresql://db.site/archive\n",
         "postgresql://db.site/archive"},
        {"[Archive]\r\nURL=\"sqlite:/home/u/My Archive, 2024.sqlite\"\r\n", "sqlite:/home/u/My Archive, 2024.sqlite"},
        {"[Archive]\nURL=sqlite:/home/u/\\x0444.sqlite\n", "sqlite:/home/u/\u0444.sqlite"},
        {"[Archive]\nURL = none \n", "none"},
        {"[Settings]\nURL=sqlite:/wrong\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(archiveSettingFromIni(c.ini), c.url) << c.ini;
}

TEST(ArchiveUrl, SerialsAndTimes) {
    EXPECT_EQ(parseSerial("070001234"), 70001234);
    EXPECT_EQ(parseSerial(" 12 "), 12);
    for (const char* bad : {"", "12a", "-4", "1234567890123456789", "0x10"})
        EXPECT_FALSE(parseSerial(bad)) << bad;
    EXPECT_EQ(serialText(123456), "000123456");
    EXPECT_EQ(parseIsoTime("2024-02-29T23:59:59"), 1709251199);
    for (const char* bad : {"2023-02-29T00:00:00", "2024-03-01 00:00:00", "2024-03-01T24:00:00", "1969-12-31T23:59:59",
                            "2024-3-01T00:00:00"})
        EXPECT_FALSE(parseIsoTime(bad)) << bad;
}

} // namespace
} // namespace vessor::archive
