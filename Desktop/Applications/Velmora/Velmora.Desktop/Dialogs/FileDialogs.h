#pragma once

#include <string>

#include <QString>

#include "Tarvenel/Windows/Interactivity/ShowOpenFileDialogRequestConfirmation.h"
#include "Tarvenel/Windows/Interactivity/ShowSaveFileDialogRequestConfirmation.h"
#include "ViewModels/ShowFolderBrowserDialogRequestConfirmation.h"

class QFileDialog;

namespace Velmora::Desktop
{

// Sets up a QFileDialog from a view model's file or folder request and reads the user's choice back into
// the request's context. The presenter shows the dialog in between.
class FileDialogs
{
public:
    using OpenContext = Tarvenel::Windows::Interactivity::ShowOpenFileDialogRequestConfirmation;
    using SaveContext = Tarvenel::Windows::Interactivity::ShowSaveFileDialogRequestConfirmation;
    using FolderContext = Core::ViewModels::ShowFolderBrowserDialogRequestConfirmation;

    FileDialogs() = delete;

    static void Prepare(QFileDialog& dialog, const OpenContext& context);
    static void Prepare(QFileDialog& dialog, const SaveContext& context);
    static void Prepare(QFileDialog& dialog, const FolderContext& context);
    // Called after the dialog was accepted.
    static void Answer(const QFileDialog& dialog, OpenContext& context);
    static void Answer(const QFileDialog& dialog, SaveContext& context);
    static void Answer(const QFileDialog& dialog, FolderContext& context);

    // "WAVE files (*.wav)|*.wav|All files (*.*)|*.*" as Qt writes it: "WAVE files (*.wav);;All files (*.*)".
    // A description that does not name its patterns in parentheses gets them appended.
    static QString ToNameFilters(const std::wstring& filter);
};

} // namespace Velmora::Desktop
