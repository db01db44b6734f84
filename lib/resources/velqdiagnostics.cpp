/*
 * Holds the diagnostics sink of each thread and gives every callback an empty body, so a sink
 * overrides just the events it wants. Reporting code asks diagnosticsSink() for the current sink
 * and skips the report when it is null.
 */
#include "resources/velqdiagnostics.h"

#include "resources/velqlogging_p.h"

namespace VelQtLib {

namespace {
// Not owned: whoever installs a sink keeps it alive until it is replaced or removed. Loads on
// other threads do not reach it.
thread_local VelQDiagnosticsSink *t_diagnosticsSink = nullptr;
}

VelQDiagnosticsSink *diagnosticsSink()
{
    if (VelQDiagnosticsSink *sink = t_diagnosticsSink)
        return sink;
    // Asked on each call and not stored, so installDiagnosticsSink() cannot return the logging
    // sink as the previous one.
    return detail::loggingSink();
}

VelQDiagnosticsSink::~VelQDiagnosticsSink() = default;

// A new callback needs an empty body here as well; existing sinks then go on compiling without
// overriding it.
void VelQDiagnosticsSink::documentParsed(const VelQDocument &, const char *, std::size_t) {}
void VelQDiagnosticsSink::parseFailed(int, int, const std::string &) {}
void VelQDiagnosticsSink::memberRead(const VelQNode &, const char *, const VelQNode *) {}
void VelQDiagnosticsSink::elementRead(const VelQNode &, uint32_t, const VelQNode *) {}
void VelQDiagnosticsSink::wrongKind(const VelQNode &, VelQJsonKind) {}
void VelQDiagnosticsSink::clamped(const VelQNode &, long long, long long) {}
void VelQDiagnosticsSink::memberKind(const VelQNode &, const char *, VelQJsonKind, const Json::Value *) {}
void VelQDiagnosticsSink::memberMeaning(const VelQNode &, const char *, const char *) {}
void VelQDiagnosticsSink::styleSlotsDeclared(const VelQNode &, const std::vector<VelQStyleSlotInfo> &) {}
void VelQDiagnosticsSink::unknownStyleSlot(const VelQNode &, int) {}
void VelQDiagnosticsSink::colorMisread(const std::string &, VelQColorFault, std::size_t, uint32_t) {}
void VelQDiagnosticsSink::styleLookup(VelQStyleKind, const QString &, bool) {}
void VelQDiagnosticsSink::imageLookup(const QString &, bool, const QString &) {}
void VelQDiagnosticsSink::controlCreated(const VelQNode &, QWidget *) {}
void VelQDiagnosticsSink::unknownControlType(const VelQNode &, const char *) {}
void VelQDiagnosticsSink::styleDefined(const VelQNode &, VelQStyleKind, const QString &) {}
void VelQDiagnosticsSink::styleSkipped(const VelQNode &, VelQStyleSkip) {}
void VelQDiagnosticsSink::packageFailed(const QString &, VelQPackageFault) {}
void VelQDiagnosticsSink::packageEntrySkipped(const QString &, qint64, const std::string &, VelQEntrySkip) {}
void VelQDiagnosticsSink::documentStarted(VelQDocumentKind, const QString &, const QString &) {}
void VelQDiagnosticsSink::documentFinished(VelQDocumentKind, const QString &) {}
void VelQDiagnosticsSink::documentMissing(VelQDocumentKind, const QString &) {}
void VelQDiagnosticsSink::controlLoaded(const VelQNode &, QWidget *) {}
void VelQDiagnosticsSink::nodeSkipped(const VelQNode &, VelQNodeSkip) {}

VelQDiagnosticsSink *installDiagnosticsSink(VelQDiagnosticsSink *sink)
{
    // Returning the old pointer lets installations nest: installing B over A returns A, and
    // installing A again ends B's turn. Scopes therefore have to end in the reverse order of their
    // start.
    VelQDiagnosticsSink *previous = t_diagnosticsSink;
    t_diagnosticsSink = sink;
    return previous;
}

} // namespace VelQtLib
