// Options › Archive…: the choice turned into the setting Archive/URL and
// back (never a password), the Test button's answers, and the dialog over
// the scripted desktop.
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "config_utility/shell/archive_choice.h"
#include "config_utility/shell/archive_dialog.h"
#include "config_utility/support/scripted_ui.h"
#include "logger/archive/archive.h"

namespace vessor {
namespace {

const QString SETTING = QStringLiteral("Archive/URL");

// An environment variable set (or unset) for one test.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedVariable() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(ArchiveChoice, FormBecomesSettingOrIsRefused) {
    struct Case {
        ArchiveKind kind;
        std::string typed;   // the path or the URL, as typed
        std::string setting; // stored; empty with `refusal`
        std::string refusal; // the start of the message
    };
    const Case cases[] = {
        {ArchiveKind::Default, "", "", ""},
        {ArchiveKind::None, "ignored", "none", ""},
        {ArchiveKind::SqliteFile, " /srv/a b.sqlite ", "sqlite:/srv/a b.sqlite", ""},
        {ArchiveKind::SqliteFile, "sqlite:/srv/a.sqlite", "sqlite:/srv/a.sqlite", ""},
        {ArchiveKind::SqliteFile, "", "", "Choose the SQLite file"},
        {ArchiveKind::SqliteFile, "archive.sqlite", "", "Give the SQLite file's full path"},
        {ArchiveKind::SqliteFile, "/srv/", "", "The SQLite file's path names a folder"},
        {ArchiveKind::SqliteFile, "/srv/a\nb", "", "The SQLite file's path holds a line break"},
        {ArchiveKind::Postgresql, "postgresql://vessor@db/archive",
         "postgresql://vessor@db/archive", ""},
        {ArchiveKind::Postgresql, "postgres:///archive?host=/run/postgresql",
         "postgres:///archive?host=/run/postgresql", ""},
        {ArchiveKind::Postgresql, "", "", "Type the PostgreSQL URL"},
        {ArchiveKind::Postgresql, "mysql://db/archive", "",
         "A PostgreSQL URL starts with postgresql://"},
        {ArchiveKind::Postgresql, "postgresql://vessor:s3cret@db/archive", "",
         "Leave the password out"},
        {ArchiveKind::Postgresql, "postgresql://db/archive?sslmode=require&password=s3cret", "",
         "Leave the password out"},
        {ArchiveKind::Postgresql, "postgresql://db/a?sslpassword=s3cret", "",
         "Leave the password out"},
        {ArchiveKind::Postgresql, "postgresql://db/my archive", "", "A URL holds no blanks"},
    };
    for (const Case& c : cases) {
        ArchiveForm form;
        form.kind = c.kind;
        (c.kind == ArchiveKind::Postgresql ? form.postgresUrl : form.sqlitePath) = c.typed;
        const ArchiveSetting setting = archiveSettingFor(form);
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(setting.ok(), c.refusal.empty()) << setting.error;
        if (setting.ok()) {
            EXPECT_EQ(*setting.value, c.setting);
        } else {
            EXPECT_EQ(setting.error.rfind(c.refusal, 0), 0u) << setting.error;
        }
        // A refusal never repeats a password.
        EXPECT_EQ(setting.error.find("s3cret"), std::string::npos);
    }
}

TEST(ArchiveChoice, StoredSettingOpensTheFormWithoutPassword) {
    struct Case {
        std::string setting;
        ArchiveKind kind;
        std::string field; // the path or URL shown
        bool note;
    };
    const Case cases[] = {
        {"", ArchiveKind::Default, "", false},
        {"none", ArchiveKind::None, "", false},
        {"sqlite:/srv/a.sqlite", ArchiveKind::SqliteFile, "/srv/a.sqlite", false},
        {"postgresql://vessor@db/archive", ArchiveKind::Postgresql,
         "postgresql://vessor@db/archive", false},
        {"postgresql://vessor:s3cret@db/archive", ArchiveKind::Postgresql,
         "postgresql://vessor@db/archive", true},
        {"postgres://db/a?password=s3cret&sslmode=require", ArchiveKind::Postgresql,
         "postgres://db/a?sslmode=require", true},
        {"postgres://db/a?sslmode=require&password=s3cret", ArchiveKind::Postgresql,
         "postgres://db/a?sslmode=require", true},
        {"postgres://db/a?password=s3cret", ArchiveKind::Postgresql, "postgres://db/a", true},
        {"ftp://x:s3cret@y", ArchiveKind::Default, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        const StoredArchiveForm stored = archiveFormFor(c.setting);
        EXPECT_EQ(stored.form.kind, c.kind);
        EXPECT_EQ(c.kind == ArchiveKind::Postgresql ? stored.form.postgresUrl
                                                    : stored.form.sqlitePath,
                  c.field);
        EXPECT_EQ(!stored.note.empty(), c.note) << stored.note;
        EXPECT_EQ(stored.note.find("s3cret"), std::string::npos);
        // What opens the dialog is stored back unchanged, less any password.
        const ArchiveSetting again = archiveSettingFor(stored.form);
        ASSERT_TRUE(again.ok()) << again.error;
        if (c.kind != ArchiveKind::Default) {
            EXPECT_EQ(*again.value, c.kind == ArchiveKind::Postgresql ? c.field : c.setting);
        }
    }
}

TEST(ArchiveChoice, DialogsGiveUpOnASilentServer) {
    struct Case {
        std::string url;
        std::string target;
    };
    const Case cases[] = {
        {"postgresql://db/a", "postgresql://db/a?connect_timeout=10"},
        {"postgresql://db/a?sslmode=require",
         "postgresql://db/a?sslmode=require&connect_timeout=10"},
        {"postgresql://db/a?", "postgresql://db/a?connect_timeout=10"},
        {"postgres://db/a?connect_timeout=3", "postgres://db/a?connect_timeout=3"},
        {"postgres://db/a?sslmode=require&connect_timeout=3",
         "postgres://db/a?sslmode=require&connect_timeout=3"},
        {"sqlite:/srv/connect_timeout.sqlite", "/srv/connect_timeout.sqlite"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto url = archive::parseArchiveUrl(c.url, error);
        ASSERT_TRUE(url) << error;
        const archive::ArchiveUrl timed =
            archive::withConnectTimeout(*url, archive::DIALOG_CONNECT_TIMEOUT);
        EXPECT_EQ(timed.target, c.target);
        EXPECT_EQ(timed.text, c.url); // messages show the URL as given
    }
}

TEST(ArchiveChoice, OverrideNoteNamesWhatDecides) {
    EXPECT_EQ(archiveOverrideNote(std::nullopt, std::nullopt), "");
    EXPECT_EQ(archiveOverrideNote(std::string(), std::string()), "");
    const std::string option =
        archiveOverrideNote(std::string("postgresql://u:s3cret@db/a"), std::string("none"));
    EXPECT_NE(option.find("postgresql://u@db/a (--archive)"), std::string::npos) << option;
    const std::string variable = archiveOverrideNote(std::nullopt, std::string("none"));
    EXPECT_EQ(variable.rfind("VESSOR_ARCHIVE is set to none", 0), 0u) << variable;
}

// Test: what each kind of archive answers; a SQLite file that is not there
// is never made by looking.
TEST(ArchiveChoice, CheckSaysWhetherTheArchiveCanBeUsed) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    const ScopedVariable data("XDG_DATA_HOME", (folder + "/data").c_str());
    const std::string existing = folder + "/made.sqlite";
    {
        std::string error;
        ASSERT_TRUE(
            archive::Archive::open(*archive::parseArchiveUrl("sqlite:" + existing, error), error))
            << error;
    }
    { std::ofstream(folder + "/garbage.sqlite") << "not a database, not at all, just some text"; }
    struct Case {
        std::string setting;
        bool ok;
        std::string text; // the start of the answer
    };
    const Case cases[] = {
        {"none", true, "No archive: downloads are saved as files only."},
        {"sqlite:" + existing, true, "The archive works: it holds 0 downloads of 0 loggers."},
        {"sqlite:" + folder + "/new.sqlite", true,
         "The file " + folder + "/new.sqlite does not exist yet"},
        {"", true, "The file " + folder + "/data/vessor/archive.sqlite does not exist yet"},
        {"sqlite:" + folder + "/missing/a.sqlite", false,
         "The folder " + folder + "/missing does not exist."},
        {"sqlite:" + folder + "/garbage.sqlite", false, "The archive cannot be opened: "},
        {"postgresql://vessor:s3cret@127.0.0.1:1/archive", false, "The archive cannot be opened: "},
        {"bogus", false, "the setting Archive/URL: the archive URL \"bogus\" is none of"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        const ArchiveCheck check = checkArchive(c.setting);
        EXPECT_EQ(check.ok, c.ok) << check.text;
        EXPECT_EQ(check.text.rfind(c.text, 0), 0u) << check.text;
        EXPECT_EQ(check.text.find("s3cret"), std::string::npos) << check.text;
    }
    EXPECT_FALSE(std::filesystem::exists(folder + "/new.sqlite"));
    EXPECT_FALSE(std::filesystem::exists(folder + "/data"));
}

struct Dialog {
    explicit Dialog(const std::optional<std::string>& option = std::nullopt)
        : dialog(desktop, ui, option) {}
    test::ScriptedDesktop desktop;
    test::ScriptedUserInterface ui;
    ArchiveDialog dialog;
};

TEST(ArchiveDialog, OkStoresTheSettingOrSaysWhatToFix) {
    const ScopedVariable variable("VESSOR_ARCHIVE", "none");
    Dialog d;
    // The default to begin with; the environment's override is said.
    EXPECT_TRUE(d.dialog.choice(ArchiveKind::Default)->isChecked());
    EXPECT_FALSE(d.dialog.sqlitePathEdit()->isEnabled());
    EXPECT_TRUE(
        d.dialog.noteLabel()->text().startsWith(QStringLiteral("VESSOR_ARCHIVE is set to none")));

    d.dialog.choice(ArchiveKind::SqliteFile)->setChecked(true);
    EXPECT_TRUE(d.dialog.sqlitePathEdit()->isEnabled());
    d.dialog.sqlitePathEdit()->setText(QStringLiteral("relative.sqlite"));
    d.dialog.accept();
    ASSERT_EQ(d.ui.texts().size(), 1u);
    EXPECT_EQ(d.ui.texts()[0].rfind("Give the SQLite file's full path", 0), 0u);
    EXPECT_EQ(d.desktop.settings.count(SETTING), 0u);
    EXPECT_NE(d.dialog.result(), QDialog::Accepted);

    // Browse fills the field with the file chosen.
    d.desktop.openAnswer = QStringLiteral("/srv/site.sqlite");
    d.dialog.browseButton()->click();
    EXPECT_EQ(d.dialog.sqlitePathEdit()->text(), QStringLiteral("/srv/site.sqlite"));
    d.dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Help)->click();
    EXPECT_EQ(d.desktop.helpPages, QStringList{"archive.html"});
    d.dialog.accept();
    EXPECT_EQ(d.desktop.settings[SETTING].toString(), QStringLiteral("sqlite:/srv/site.sqlite"));
    EXPECT_EQ(d.dialog.result(), QDialog::Accepted);
}

TEST(ArchiveDialog, StoredPasswordIsNeitherShownNorStoredAgain) {
    const ScopedVariable unset("VESSOR_ARCHIVE", nullptr);
    test::ScriptedDesktop desktop;
    test::ScriptedUserInterface ui;
    desktop.settings[SETTING] = QStringLiteral("postgresql://vessor:s3cret@db/archive");
    ArchiveDialog dialog(desktop, ui, std::nullopt);
    EXPECT_TRUE(dialog.choice(ArchiveKind::Postgresql)->isChecked());
    EXPECT_EQ(dialog.postgresUrlEdit()->text(), QStringLiteral("postgresql://vessor@db/archive"));
    EXPECT_TRUE(
        dialog.noteLabel()->text().startsWith(QStringLiteral("The stored URL holds a password")));
    dialog.accept();
    EXPECT_EQ(desktop.settings[SETTING].toString(),
              QStringLiteral("postgresql://vessor@db/archive"));
}

TEST(ArchiveDialog, TestAnswersBelowTheButton) {
    Dialog d;
    d.dialog.choice(ArchiveKind::Postgresql)->setChecked(true);
    d.dialog.postgresUrlEdit()->setText(QStringLiteral("postgresql://vessor:s3cret@db/archive"));
    // A form that cannot be stored answers at once.
    d.dialog.testButton()->click();
    EXPECT_FALSE(d.dialog.testing());
    EXPECT_TRUE(d.dialog.testResult()->text().startsWith(QStringLiteral("Leave the password out")));

    // An unreachable server answers on the test's own thread, the dialog usable meanwhile.
    d.dialog.postgresUrlEdit()->setText(QStringLiteral("postgresql://127.0.0.1:1/archive"));
    QSignalSpy tested(&d.dialog, &ArchiveDialog::tested);
    d.dialog.testButton()->click();
    EXPECT_TRUE(d.dialog.testing());
    EXPECT_FALSE(d.dialog.testButton()->isEnabled());
    ASSERT_TRUE(tested.wait(30000));
    EXPECT_TRUE(d.dialog.testButton()->isEnabled());
    EXPECT_TRUE(
        d.dialog.testResult()->text().startsWith(QStringLiteral("The archive cannot be opened: ")))
        << d.dialog.testResult()->text().toStdString();
    // Nothing was stored by testing.
    EXPECT_EQ(d.desktop.settings.count(SETTING), 0u);
}

} // namespace
} // namespace vessor
