#pragma once

#include <vector>

#include "DataModels/SampleImage.h"
#include "Orbilex/Core/tstring.h"
#include "Tarvenel/ComponentModel/PresentationComException.h"
#include "ViewModels/ShowSampleInUseRequestConfirmation.h"

namespace Velmora::Core::ViewModels
{

class MainWindowViewModel;

// Puts what an error of opening, importing or saving a pair, of exporting or removing a sample, concerns before the
// library's description, which names neither the file nor the row: "card/META.IMG: The system cannot find
// the file specified.", "multisample 0 (Pad): zone 1: TopKey 40 (E2) does not lie above zone 0's TopKey
// 60 (C4): Multisample: Pad Index top keys are out of order. ...". Both shells show these texts.
class PairErrorContext
{
public:
    using PresentationComException = Tarvenel::ComponentModel::PresentationComException;

    PairErrorContext() = delete;

    // The folder when it is not there, else the first of its two files that is missing or cannot be read,
    // else the folder (a pair whose contents the library refused).
    static PresentationComException ForOpen(const stdext::tstring& folder,
                                            const PresentationComException& error);
    // The first zone whose top key does not rise above the zone before it, when there is one; else the
    // folder saved into.
    static PresentationComException ForSave(MainWindowViewModel& viewModel, const stdext::tstring& folder,
                                            const PresentationComException& error);
    // Checks that the top keys of the multisample's zones rise, as its Check Indices command does; the
    // refusal names the first zone whose top key does not rise above the zone before it.
    static void CheckTopKeys(const DataModels::SampleImage& image, int multisampleId);
    // The file written or read: "out/kick.wav: The system cannot find the path specified.".
    static PresentationComException ForFile(const stdext::tstring& fileName,
                                            const PresentationComException& error);
    // The sample and every zone that plays it: "sample 0 (Piano): played by multisample 0 (Lead) zone 1".
    static PresentationComException ForSampleRemoval(MainWindowViewModel& viewModel, int sampleId,
                                                     const PresentationComException& error);
    // The zones that play the sample, as ForSampleRemoval names them.
    static std::vector<ShowSampleInUseRequestConfirmation::Use> FindUses(MainWindowViewModel& viewModel,
                                                                         int sampleId);

private:
    static stdext::tstring FindUnreadable(const stdext::tstring& folder);
    static stdext::tstring FindTopKeyOutOfOrder(const DataModels::SampleImage& image);
    static stdext::tstring FindTopKeyOutOfOrder(const DataModels::SampleImage& image, int multisampleId);
    static stdext::tstring ListUses(MainWindowViewModel& viewModel, int sampleId);
};

} // namespace Velmora::Core::ViewModels
