/*
 * Turns exceptions into text for the user. Run holds what leaves the work as an exception_ptr, and
 * Report passes its description to the sink or, without one, to a modal message box. Describe
 * chooses the text by the exception's type.
 */
#include "Binding/ErrorReporter.h"

#include <QMessageBox>

#include "Orbilex/Core/ComException.h"
#include "Tarvenel/ComponentModel/PresentationComException.h"
#include "ViewModels/ErrorConversion.h"

namespace Velmora::Desktop
{
namespace
{

// The system texts end in a line break, which a message box would show as an empty line.
QString WithoutTrailingBreak(const std::wstring& message)
{
    return QString::fromStdWString(message).trimmed();
}

QString WithResultCode(const QString& message, Orbilex::Core::HRESULT resultCode)
{
    // The unsigned cast keeps a negative code at eight digits without a minus sign: 0x80004005 is
    // shown as 80004005, and 1 is padded to 00000001.
    const auto code = static_cast<std::uint32_t>(resultCode);
    const QString hex = QString::number(code, 16).rightJustified(8, QLatin1Char('0')).toUpper();
    return message + QStringLiteral("\n\nResult code: 0x") + hex;
}

} // namespace

bool ErrorReporter::Run(const std::function<void()>& work) const
{
    const std::exception_ptr error = Capture(work);
    Report(error);
    return !error;
}

void ErrorReporter::Report(std::exception_ptr error) const
{
    if (!error)
    {
        return;
    }
    if (sink)
    {
        sink(Describe(error));
        return;
    }
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Velmora"), Describe(error), QMessageBox::Ok,
                    parent);
    // Blocks until the user closes the box, while its event loop goes on delivering events.
    box.exec();
}

std::exception_ptr ErrorReporter::Capture(const std::function<void()>& work)
{
    try
    {
        work();
    }
    catch (...)
    {
        return std::current_exception();
    }
    return {};
}

QString ErrorReporter::Describe(std::exception_ptr error)
{
    try
    {
        // Rethrowing gives access to the type behind the pointer. The pointer must not be null,
        // which Report checks before it calls here.
        std::rethrow_exception(error);
    }
    catch (const Tarvenel::ComponentModel::PresentationComException& e)
    {
        return WithResultCode(WithoutTrailingBreak(e.GetMessage()), e.GetResultCode());
    }
    catch (const Tarvenel::ComponentModel::PresentationException& e)
    {
        return WithoutTrailingBreak(e.GetMessage());
    }
    catch (const Orbilex::Core::ComException& e)
    {
        return WithResultCode(WithoutTrailingBreak(e.GetDescription()), e.GetResultCode());
    }
    catch (...)
    {
        return QString::fromStdWString(std::wstring(Core::ViewModels::UnknownErrorMessage));
    }
}

} // namespace Velmora::Desktop
