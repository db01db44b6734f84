#include "resources/velqdiagnostics.h"

namespace VelQtLib {

namespace detail {
thread_local VelQDiagnosticsSink *t_diagnosticsSink = nullptr;
}

VelQDiagnosticsSink::~VelQDiagnosticsSink() = default;

void VelQDiagnosticsSink::documentParsed(const Json::Value &, const char *, std::size_t) {}
void VelQDiagnosticsSink::parseFailed(int, int, const std::string &) {}
void VelQDiagnosticsSink::memberRead(const Json::Value &, const char *, const Json::Value *) {}
void VelQDiagnosticsSink::elementRead(const Json::Value &, Json::ArrayIndex, const Json::Value *) {}
void VelQDiagnosticsSink::wrongKind(const Json::Value &, VelQJsonKind) {}
void VelQDiagnosticsSink::clamped(const Json::Value &, long long, long long) {}
void VelQDiagnosticsSink::memberKind(const Json::Value &, const char *, VelQJsonKind, const Json::Value *) {}
void VelQDiagnosticsSink::memberMeaning(const Json::Value &, const char *, const char *) {}
void VelQDiagnosticsSink::styleSlotsDeclared(const Json::Value &, const std::vector<VelQStyleSlotInfo> &) {}
void VelQDiagnosticsSink::unknownStyleSlot(const Json::Value &, int) {}
void VelQDiagnosticsSink::colorMisread(const std::string &, VelQColorFault, std::size_t, uint32_t) {}
void VelQDiagnosticsSink::styleLookup(VelQStyleKind, const QString &, bool) {}
void VelQDiagnosticsSink::imageLookup(const QString &, bool, const QString &) {}
void VelQDiagnosticsSink::controlCreated(const Json::Value &, QWidget *) {}
void VelQDiagnosticsSink::unknownControlType(const Json::Value &, const char *) {}
void VelQDiagnosticsSink::styleDefined(const Json::Value &, VelQStyleKind, const QString &) {}
void VelQDiagnosticsSink::styleSkipped(const Json::Value &, VelQStyleSkip) {}
void VelQDiagnosticsSink::packageFailed(const QString &, VelQPackageFault) {}
void VelQDiagnosticsSink::packageEntrySkipped(const QString &, qint64, const std::string &, VelQEntrySkip) {}
void VelQDiagnosticsSink::documentStarted(VelQDocumentKind, const QString &, const QString &) {}
void VelQDiagnosticsSink::documentFinished(VelQDocumentKind, const QString &) {}
void VelQDiagnosticsSink::documentMissing(VelQDocumentKind, const QString &) {}
void VelQDiagnosticsSink::controlLoaded(const Json::Value &, QWidget *) {}
void VelQDiagnosticsSink::nodeSkipped(const Json::Value &, VelQNodeSkip) {}

VelQDiagnosticsSink *installDiagnosticsSink(VelQDiagnosticsSink *sink)
{
    VelQDiagnosticsSink *previous = detail::t_diagnosticsSink;
    detail::t_diagnosticsSink = sink;
    return previous;
}

} // namespace VelQtLib
