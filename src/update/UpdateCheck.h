#pragma once

#include "update/VersionFile.h"

#include <QString>

#include <optional>

class QWidget;

// The update check, started by the preferences dialog's "Vérification..." button: a
// connectivity probe, the version file fetched from the maker's server, the comparison with the
// running version, and the outcome (a timed notice or the update dialog).
namespace sorvane::update {

/// The version number read from the server's version file (0 until a check has read one).
extern qint32 ServVersion;
/// The running program's version number (0 until a check has computed it).
extern qint32 ProgVersion;

/// Time-outs and limits of the network calls. Tests shorten the time-outs.
struct NetworkLimits
{
    int probeTimeoutMs = 10000;
    int downloadTimeoutMs = 15000;
    qint64 maxBytes = 64 * 1024;
    int maxRedirects = 3;
};
NetworkLimits &networkLimits();

/// The maker's site, without a trailing slash: SORVANE_SITE_BASE_URL from the environment, else
/// the value the program was built with.
QString SiteBaseUrl();
/// The public page opened to test connectivity: SORVANE_PROBE_URL, else the built-in value.
QString ProbeUrl();

/// Runs one check. Returns at once, doing nothing, while another check runs.
void StartUpdateCheck();
/// Whether a check is running (its notices let the event loop run meanwhile).
bool UpdateCheckRunning();

/// Whether ProbeUrl answers over HTTPS at all, whatever the status of the answer.
bool InternetConnected();

struct DownloadResult
{
    enum class Outcome
    {
        Saved,        // a 2xx answer within the size cap, now in the local file
        ServerFailed, // no answer, an error status, a time-out, an oversized or refused answer
        LocalError    // the local file could not be written; error says why
    };
    Outcome outcome = Outcome::ServerFailed;
    QString error;
};
/// Fetches an HTTPS URL into the local file, replacing it only once the whole answer is in.
DownloadResult DownloadFile(const QString &url, const QString &path);

/// Downloads and reads the version file, compares, and shows the outcome.
void CheckVersion();

/// The per-user folder of the local copy of the version file, ending with a separator.
QString GetTempDir();
/// The local copy of the version file.
QString VersionFilePath();
/// The main window's caption without its first "Sorvane v": " 1.0.0".
QString GetCaptionVersion();
/// The running version's number, also stored in ProgVersion; nullopt when the caption's
/// version does not convert.
std::optional<qint32> GetVersionNumber();

/// The timed notices: not connected (the preferences stay open), up to date (the preferences
/// close at the end), and the server failing or giving no version (the preferences stay open).
void ShowNotConnected();
void ShowUpToDate();
void ShowServerFailed();

/// Shows the update dialog modally over the main window.
void ShowUpdateDialog();

/// The caption of the notices and of the update dialog.
QString updateCaption();

} // namespace sorvane::update
