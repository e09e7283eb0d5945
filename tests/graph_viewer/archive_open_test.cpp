// File › Open from Archive…: which archive and why none opens, the dialog's
// loggers and range, and a series shown in the window (title, status bar,
// summary, exports).
#include "archive/archive_support.h"
#include "shell/archive_access.h"
#include "shell/command_ids.h"
#include "shell/main_frame.h"
#include "shell/open_archive_dialog.h"
#include "shell/vessor_graph_app.h"
#include "summary/summary_panel.h"
#include "view/vessor_graph_view.h"

#include <QAction>
#include <QApplication>
#include <QDateTimeEdit>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace vessor::graph {
namespace {

namespace fs = std::filesystem;

const std::int64_t SERIAL = 4242;

// An archive of one temperature logger (two downloads, a gap of two
// readings between them) and one event logger.
std::unique_ptr<archive::Archive> gapArchive(const test::TempFolder& folder) {
    std::string error;
    auto archive = archive::Archive::open(
        *archive::parseArchiveUrl("sqlite:" + (folder.path() / "a.sqlite").string(), error), error);
    EXPECT_TRUE(archive) << error;
    if (!archive)
        return nullptr;
    const test::SeriesFile before{.serial = SERIAL, .values = {29.0, 31.0, 32.0}};
    const test::SeriesFile after{
        .serial = SERIAL, .start = before.start + 5 * 60, .values = {33.0, 29.0}};
    for (const test::SeriesFile& file : {before, after})
        EXPECT_TRUE(archive->importFile(test::seriesBytes(file), "f.txt", test::TEST_STAMP).ok());
    const std::string event = test::readFile(fs::path(GRAPH_TEST_DATA) / "zr-ev-rising.txt");
    EXPECT_TRUE(archive->importFile(event, "ev.txt", test::TEST_STAMP).ok());
    return archive;
}

archive::ArchiveChoice
choice(std::optional<std::string> setting, std::optional<std::string> environment,
       const std::string& defaultPath = "/nonexistent/vessor/archive.sqlite") {
    archive::ArchiveSources sources;
    sources.setting = std::move(setting);
    sources.environment = std::move(environment);
    sources.defaultPath = defaultPath;
    return archive::chooseArchive(sources);
}

// (The command's own test below covers VESSOR_ARCHIVE's cases.)
TEST(ArchiveAccess, EveryWayOpeningFailsIsSaid) {
    test::TempFolder folder;
    const std::string dir = folder.path().string();
    { std::ofstream(dir + "/garbage.sqlite") << "this is no database, only some text of no use"; }
    gapArchive(folder);
    const struct {
        archive::ArchiveChoice choice;
        std::string message; // its start; empty: opened
    } cases[] = {
        {choice("none", std::nullopt),
         "No archive is chosen: Vessor USB's Options > Archive... is set to"},
        {choice(std::nullopt, std::nullopt, dir + "/data/vessor/archive.sqlite"),
         "There is no archive yet: Vessor USB and vessor-logger make it at " + dir +
             "/data/vessor/archive.sqlite"},
        {choice("sqlite:" + dir + "/garbage.sqlite", std::nullopt),
         "The archive cannot be opened: "},
        {choice("sqlite:" + dir + "/a.sqlite", std::nullopt), ""},
    };
    for (const auto& c : cases) {
        const OpenedArchive opened = openArchiveForViewing(c.choice);
        SCOPED_TRACE(opened.message);
        EXPECT_EQ(opened.archive != nullptr, c.message.empty());
        EXPECT_EQ(opened.message.rfind(c.message, 0), 0u);
    }
    // Looking made nothing.
    EXPECT_FALSE(fs::exists(dir + "/data"));
    // VESSOR_ARCHIVE wins over the utility's setting, as in the other programs.
    const char* old = std::getenv("VESSOR_ARCHIVE");
    const std::optional<std::string> kept = old ? std::optional<std::string>(old) : std::nullopt;
    setenv("VESSOR_ARCHIVE", "none", 1);
    EXPECT_EQ(viewerArchiveChoice(std::string("sqlite:/x.sqlite")).source,
              archive::UrlSource::Environment);
    unsetenv("VESSOR_ARCHIVE");
    EXPECT_EQ(viewerArchiveChoice(std::string("sqlite:/x.sqlite")).url->target, "/x.sqlite");
    kept ? setenv("VESSOR_ARCHIVE", kept->c_str(), 1) : unsetenv("VESSOR_ARCHIVE");
}

TEST(ArchiveAccess, RangesAndTheTextsThatNameASeries) {
    const auto at = [](int d, int h, int mi, int s) {
        return download::toClockSeconds({2026, 3, d, h, mi, s});
    };
    const struct {
        std::int64_t first, last;
        std::int64_t from, to;
        std::string label;
    } spans[] = {
        {at(1, 0, 0, 0), at(31, 23, 55, 0), at(1, 0, 0, 0), at(32, 0, 0, 0),
         "2026-03-01 to 2026-04-01"},
        {at(1, 8, 30, 15), at(1, 9, 0, 0), at(1, 0, 0, 0), at(2, 0, 0, 0),
         "2026-03-01 to 2026-03-02"},
        {at(2, 0, 0, 0), at(3, 0, 0, 0), at(2, 0, 0, 0), at(4, 0, 0, 0),
         "2026-03-02 to 2026-03-04"},
    };
    for (const auto& s : spans) {
        archive::LoggerEntry logger;
        logger.firstTime = s.first;
        logger.lastTime = s.last;
        EXPECT_EQ(wholeSpan(logger), std::make_pair(s.from, s.to));
        EXPECT_EQ(seriesLabel("COLD ROOM 2", 1, s.from, s.to),
                  "COLD ROOM 2 \u2014 archive, " + s.label);
        EXPECT_EQ(clockSecondsOf(clockDateTime(s.first)), s.first);
    }
    EXPECT_EQ(seriesLabel("A", 1, at(1, 8, 30, 0), at(1, 9, 1, 15)),
              "A \u2014 archive, 2026-03-01 08:30 to 2026-03-01 09:01:15");
    EXPECT_EQ(seriesLabel("", 4242, at(1, 0, 0, 0), at(2, 0, 0, 0)),
              "Logger 000004242 \u2014 archive, 2026-03-01 to 2026-03-02");

    const struct {
        int readings, downloads, gaps, leftOut, moved;
        std::string facts;
    } facts[] = {
        {1, 1, 0, 0, 0, "1 reading from 1 download, no gap"},
        {5, 2, 1, 0, 0, "5 readings from 2 downloads, 1 gap"},
        {9, 3, 2, 4, 1,
         "9 readings from 3 downloads, 2 gaps; 4 readings left out (another interval or other "
         "channels); "
         "1 reading moved onto the interval's grid"},
    };
    for (const auto& f : facts) {
        archive::ArchiveSeries series;
        series.readings = f.readings;
        series.downloads.assign(static_cast<std::size_t>(f.downloads), 1);
        series.gaps = f.gaps;
        series.leftOut = f.leftOut;
        series.moved = f.moved;
        EXPECT_EQ(seriesFacts(series), f.facts);
    }
}

std::vector<archive::LoggerEntry> listed(archive::Archive& archive) {
    auto loggers = archive.loggers();
    EXPECT_TRUE(loggers.ok()) << loggers.error;
    return loggers.ok() ? *loggers.value : std::vector<archive::LoggerEntry>{};
}

TEST(OpenArchiveDialog, ListsLoggersAndHandsOnTheRange) {
    test::TempFolder folder;
    const auto archive = gapArchive(folder);
    ASSERT_TRUE(archive);
    std::vector<ArchiveRequest> asked;
    std::string refusal = "The archive holds no readings of logger 000004242 in that range.";
    OpenArchiveDialog dialog(QStringLiteral("sqlite:/a.sqlite"), listed(*archive),
                             [&](const ArchiveRequest& r) {
                                 asked.push_back(r);
                                 return refusal;
                             });
    QTreeWidget* list = dialog.loggerList();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    // The event logger is listed but cannot be chosen; the other is chosen to begin with.
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("000004242"));
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("Cold Room 2"));
    EXPECT_EQ(list->topLevelItem(0)->text(2), QStringLiteral("Celsius(\u00b0C)"));
    EXPECT_EQ(list->topLevelItem(0)->text(3), QStringLiteral("2024-03-01 00:00:00"));
    EXPECT_EQ(list->topLevelItem(0)->text(4), QStringLiteral("2024-03-01 00:06:00"));
    EXPECT_EQ(list->topLevelItem(0)->text(5), QStringLiteral("2"));
    EXPECT_FALSE(list->topLevelItem(1)->flags() & Qt::ItemIsEnabled);
    EXPECT_FALSE(dialog.selectLogger(123456));
    EXPECT_EQ(dialog.fromEdit()->dateTime().toString(Qt::ISODate),
              QStringLiteral("2024-03-01T00:00:00Z"));
    EXPECT_EQ(dialog.toEdit()->dateTime().toString(Qt::ISODate),
              QStringLiteral("2024-03-02T00:00:00Z"));

    // From not before To: said, nothing asked.
    dialog.toEdit()->setDateTime(dialog.fromEdit()->dateTime());
    dialog.accept();
    EXPECT_TRUE(asked.empty());
    EXPECT_FALSE(dialog.problemLabel()->isHidden());
    EXPECT_EQ(dialog.problemLabel()->text(), QStringLiteral("From must come before To."));

    // What the opener refuses is said and the dialog stays; then it opens.
    dialog.resetRange();
    EXPECT_TRUE(dialog.problemLabel()->isHidden());
    dialog.accept();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].serial, SERIAL);
    EXPECT_EQ(asked[0].loggerName, "Cold Room 2");
    EXPECT_EQ(asked[0].from, 1709251200);
    EXPECT_EQ(asked[0].to, 1709251200 + 86400);
    EXPECT_EQ(dialog.problemLabel()->text().toStdString(), refusal);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    refusal.clear();
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(OpenFromArchive, SeriesIsShownWithItsFactsAndWithoutWorkbookExport) {
    test::TempFolder folder;
    const auto archive = gapArchive(folder);
    ASSERT_TRUE(archive);
    RecordingUserInterface ui;
    VessorGraphApp app;
    app.setUserInterface(ui);
    MainFrame& frame = app.frame();
    QAction* excel = frame.command(command::EXPORT_TO_EXCEL);
    const bool workbooks = excel->isEnabled();
    const QStringList recent = app.recentFiles();
    const std::int64_t from = 1709251200;

    EXPECT_EQ(app.openArchiveSeries(*archive, {SERIAL, "Cold Room 2", from, from + 86400}), "");
    EXPECT_EQ(frame.windowTitle().toStdString(),
              "Cold Room 2 \u2014 archive, 2024-03-01 to 2024-03-02 - Vessor USB Graph");
    EXPECT_EQ(app.document().rowsRead, 7);
    EXPECT_EQ(app.view().chart().header().toStdString(),
              "Cold Room 2 \u2014 archive, 2024-03-01 to 2024-03-02");
    EXPECT_FALSE(frame.seriesFactsLabel()->isHidden());
    EXPECT_EQ(frame.seriesFactsLabel()->text(),
              QStringLiteral("5 readings from 2 downloads, 1 gap"));
    EXPECT_FALSE(excel->isEnabled());
    EXPECT_EQ(excel->statusTip().toStdString(), WORKBOOK_NEEDS_FILE_TEXT);
    app.exportToExcel();
    EXPECT_EQ(ui.messages, QStringList{QString::fromUtf8(WORKBOOK_NEEDS_FILE_TEXT)});
    EXPECT_EQ(app.recentFiles(), recent); // a series has no file to reopen

    // The summary names the archive and counts readings, not the gap's places.
    frame.resize(1024, 720);
    frame.show();
    frame.command(command::VIEW_SUMMARY)->trigger();
    QApplication::processEvents();
    const QString summary = frame.summaryPanel().text()->toPlainText();
    EXPECT_TRUE(summary.contains(QStringLiteral("\nWhole series\n")));
    EXPECT_TRUE(summary.contains(QStringLiteral("\nArchive\n") +
                                 QString::fromStdString(archive->display())))
        << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("\nReadings\n5\n5\n"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("\nExcursions\n2\n2\n"))) << summary.toStdString();

    // A range without readings is refused; the series on show stays.
    EXPECT_EQ(
        app.openArchiveSeries(*archive, {SERIAL, "Cold Room 2", from + 86400, from + 2 * 86400}),
        "The archive holds no readings of logger 000004242 in that range.");
    EXPECT_EQ(app.document().rowsRead, 7);

    // A file next: a file's window again.
    ASSERT_TRUE(app.OpenDocumentFile(QStringLiteral(GRAPH_TEST_DATA "/zr-t-celsius.txt")));
    EXPECT_FALSE(app.document().seriesSource());
    EXPECT_TRUE(frame.seriesFactsLabel()->isHidden());
    EXPECT_EQ(excel->isEnabled(), workbooks);
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("zr-t-celsius.txt - Vessor USB Graph"));
}

// The command itself: every way it cannot offer a logger is said, and the
// document on show stays.
TEST(OpenFromArchive, NoArchiveAnEmptyOneOrAnUnreachableOneIsSaid) {
    test::TempFolder folder;
    const std::string empty = "sqlite:" + (folder.path() / "empty.sqlite").string();
    {
        std::string error;
        ASSERT_TRUE(archive::Archive::open(*archive::parseArchiveUrl(empty, error), error))
            << error;
    }
    const std::string gone = (folder.path() / "gone.sqlite").string();
    const struct {
        std::string variable;
        std::string message; // its start
    } cases[] = {
        {"none", "No archive is chosen: VESSOR_ARCHIVE is \"none\"."},
        {empty, "The archive " + empty + " holds no downloads yet."},
        {"sqlite:" + gone,
         "The archive file " + gone + " does not exist (chosen by VESSOR_ARCHIVE)."},
        {"postgresql://vessor:s3cret@127.0.0.1:1/archive", "The archive cannot be opened: "},
        {"mysql://db", "The archive cannot be opened: VESSOR_ARCHIVE: the archive URL"},
    };
    const char* old = std::getenv("VESSOR_ARCHIVE");
    const std::optional<std::string> kept = old ? std::optional<std::string>(old) : std::nullopt;
    RecordingUserInterface ui;
    VessorGraphApp app;
    app.setUserInterface(ui);
    ASSERT_TRUE(app.OpenDocumentFile(QStringLiteral(GRAPH_TEST_DATA "/zr-t-celsius.txt")));
    const QString shownFile = app.dataFile();
    for (const auto& c : cases) {
        setenv("VESSOR_ARCHIVE", c.variable.c_str(), 1);
        ui.messages.clear();
        app.fileOpenArchive();
        ASSERT_EQ(ui.messages.size(), 1) << c.variable;
        const std::string shown = ui.messages[0].toStdString();
        EXPECT_EQ(shown.rfind(c.message, 0), 0u) << shown;
        EXPECT_EQ(shown.find("s3cret"), std::string::npos) << shown;
        EXPECT_EQ(app.dataFile(), shownFile);
    }
    EXPECT_FALSE(fs::exists(gone));
    kept ? setenv("VESSOR_ARCHIVE", kept->c_str(), 1) : unsetenv("VESSOR_ARCHIVE");
}

} // namespace
} // namespace vessor::graph
