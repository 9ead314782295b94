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

// What a check takes from the window it runs for, which the update code cannot find by itself.
struct CheckOwner
{
    /// Owns the notices and the update dialog while no modal window is active; may be none.
    QWidget *window = nullptr;
    /// The caption that names the running version ("Sorvane v 1.0.0"); empty for the build's.
    QString caption;
};

/// Runs one check. Returns at once, doing nothing, while another check runs.
void StartUpdateCheck(const CheckOwner &owner);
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
void CheckVersion(const CheckOwner &owner);

/// The per-user folder of the local copy of the version file, ending with a separator.
QString GetTempDir();
/// The local copy of the version file.
QString VersionFilePath();
/// The caption without its first "Sorvane v": " 1.0.0". An empty caption gives the build's version.
QString GetCaptionVersion(const QString &caption);
/// The running version's number, also stored in ProgVersion; nullopt when the caption's
/// version does not convert.
std::optional<qint32> GetVersionNumber(const QString &caption);

/// The timed notices: not connected (the preferences stay open), up to date (the preferences
/// close at the end), and the server failing or giving no version (the preferences stay open).
void ShowNotConnected(QWidget *owner);
void ShowUpToDate(const CheckOwner &owner);
void ShowServerFailed(QWidget *owner);

/// Shows the update dialog modally over its owner.
void ShowUpdateDialog(QWidget *owner);

} // namespace sorvane::update
