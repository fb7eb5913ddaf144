/*
 * Turns dropped paths into WAVE file names and inserts them through the view model's own append
 * and insert commands, whose file question is answered in advance. InsertAsMultisample first
 * checks that the files make a key map, then calls Insert, works out from the sample count which
 * files went in, and builds a multisample over those alone. The runner must finish the command
 * before it returns, because the count is read right after.
 */
#include "Windows/WaveFileDrop.h"

#include <algorithm>
#include <utility>

#include <QDir>
#include <QFileInfo>

#include "Dialogs/DialogPresenter.h"
#include "Tarvenel/ComponentModel/PresentationException.h"
#include "Tools/MultisampleBuilder.h"
#include "ViewModels/IndexViewModel.h"
#include "ViewModels/MainWindowViewModel.h"
#include "ViewModels/MetaImageHeaderViewModel.h"
#include "ViewModels/MultisampleViewModel.h"
#include "ViewModels/SampleViewModel.h"

namespace Velmora::Desktop
{
namespace
{

using Core::Tools::KeyMap;
using Core::Tools::MultisampleBuilder;
using Core::Tools::WaveFileInfo;

bool IsSeparator(QChar character)
{
    return !character.isLetterOrNumber();
}

QString StemOf(const std::wstring& fileName)
{
    return QFileInfo(QString::fromStdWString(fileName)).completeBaseName();
}

std::vector<KeyMap::File> KeyMapFiles(const std::vector<WaveFileInfo>& files)
{
    std::vector<KeyMap::File> keyMapFiles;
    for (const WaveFileInfo& file : files)
    {
        keyMapFiles.push_back(file.GetKeyMapFile());
    }
    return keyMapFiles;
}

std::wstring JoinRefusals(const KeyMap& keyMap)
{
    std::wstring message = L"These files cannot make a multisample:";
    for (const KeyMap::Refusal& refusal : keyMap.GetRefusals())
    {
        message += L"\n" + refusal.message;
    }
    return message;
}

} // namespace

WaveFileDrop::WaveFileDrop(MainWindowViewModel& viewModel, DialogPresenter& presenter, Runner runner)
    : viewModel(viewModel), presenter(presenter), runner(std::move(runner))
{
}

std::vector<std::wstring> WaveFileDrop::CollectFiles(const QStringList& paths)
{
    std::vector<std::wstring> fileNames;
    for (const QString& path : paths)
    {
        const QFileInfo info(path);
        if (!info.isDir())
        {
            fileNames.push_back(info.absoluteFilePath().toStdWString());
            continue;
        }
        // Only the folder itself is searched, not its subfolders, and its files come sorted by
        // name regardless of case. Files dropped directly keep their order and are not filtered by
        // extension.
        const QFileInfoList entries = QDir(path).entryInfoList(
            {QStringLiteral("*.wav"), QStringLiteral("*.WAV")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo& entry : entries)
        {
            fileNames.push_back(entry.absoluteFilePath().toStdWString());
        }
    }
    return fileNames;
}

// Takes the part that all the file names begin with, cut back to whole words. "Piano C4" and
// "Piano C5" share "Piano C"; the word broken off before 4 and 5 goes, then the trailing space,
// leaving "Piano". A single file is not cut inside a word and gives "Piano C4".
std::wstring WaveFileDrop::NameMultisample(const std::vector<std::wstring>& fileNames)
{
    if (fileNames.empty())
    {
        return {};
    }
    QStringList stems;
    for (const std::wstring& fileName : fileNames)
    {
        stems.append(StemOf(fileName));
    }
    QString shared = stems.front();
    for (const QString& stem : stems)
    {
        qsizetype length = 0;
        while (length < shared.size() && length < stem.size() && shared[length] == stem[length])
        {
            ++length;
        }
        shared.truncate(length);
    }
    // A shared part that ends inside a word ("Piano C" of "Piano C4" and "Piano C5") loses that word.
    const bool endsInsideWord =
        !shared.isEmpty() && !IsSeparator(shared.back()) &&
        std::any_of(stems.begin(), stems.end(),
                    [&shared](const QString& stem)
                    { return stem.size() > shared.size() && !IsSeparator(stem[shared.size()]); });
    while (endsInsideWord && !shared.isEmpty() && !IsSeparator(shared.back()))
    {
        shared.chop(1);
    }
    while (!shared.isEmpty() && IsSeparator(shared.back()))
    {
        shared.chop(1);
    }
    // Files with no whole word in common at the start are named after the folder of the first one.
    if (shared.isEmpty())
    {
        shared = QFileInfo(QString::fromStdWString(fileNames.front())).absoluteDir().dirName();
    }
    return shared.toStdWString();
}

void WaveFileDrop::Insert(const std::vector<std::wstring>& fileNames, int row)
{
    if (fileNames.empty())
    {
        return;
    }
    auto& samples = viewModel.GetSamples();
    // With 10 samples, row 3 inserts at sample 3, while -1 or 10 appends.
    const bool isAppended = row < 0 || row >= samples.GetCount();
    if (!isAppended)
    {
        // The command is given no row, so the selection tells it where to insert.
        viewModel.SetSelectedSample(samples[row]);
    }
    presenter.AnswerNextOpenFileRequest(fileNames);
    auto& command = isAppended ? viewModel.GetAppendSampleCommand() : viewModel.GetInsertSampleCommand();
    runner([&command] { command.Execute({}); });
}

void WaveFileDrop::InsertAsMultisample(const std::vector<std::wstring>& fileNames, int row)
{
    std::vector<WaveFileInfo> files;
    for (const std::wstring& fileName : fileNames)
    {
        files.emplace_back(fileName);
    }
    const KeyMap keyMap(KeyMapFiles(files));
    // Checked before anything is inserted, so a refusal leaves the samples as they were.
    if (keyMap.IsRefused())
    {
        throw Tarvenel::ComponentModel::PresentationException(JoinRefusals(keyMap));
    }
    const auto countBefore = static_cast<int>(viewModel.GetMetaImageHeader().GetSampleCount());
    // The id the first new sample will get, by the same rule for the row as in Insert.
    const int firstSampleId = row < 0 || row >= countBefore ? countBefore : row;
    Insert(fileNames, row);
    // The files went in in order, each adding a sample per channel, until the user stopped.
    int added = static_cast<int>(viewModel.GetMetaImageHeader().GetSampleCount()) - countBefore;
    std::vector<WaveFileInfo> inserted;
    for (const WaveFileInfo& file : files)
    {
        // With files of 2, 1 and 2 channels and 3 samples added, the first leaves 1, the second
        // leaves 0, and the third is not counted as inserted.
        if (file.GetChannelCount() > added)
        {
            break;
        }
        added -= file.GetChannelCount();
        inserted.push_back(file);
    }
    if (!inserted.empty())
    {
        // The key map is made anew from the inserted files alone, while the name still comes from
        // all the files given.
        MultisampleBuilder::Build(viewModel, inserted, KeyMap(KeyMapFiles(inserted)), firstSampleId,
                                  NameMultisample(fileNames));
    }
}

} // namespace Velmora::Desktop
