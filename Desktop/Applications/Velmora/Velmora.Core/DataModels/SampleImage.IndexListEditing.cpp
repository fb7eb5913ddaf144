#include "DataModels/SampleImage.h"

#include "Orbilex/Core/ThrowHelpers.h"

namespace Velmora::Core::DataModels
{
namespace
{

constexpr std::wstring_view ThisFile = L"SampleImage.Indices.cpp";

constexpr int InsertIndexIdLine = 1584;
constexpr int InsertIndexPositionLine = 1587;
constexpr int RemoveIndexIdLine = 1626;
constexpr int RemoveIndexIndexLine = 1627;
constexpr int MoveIndexIdLine = 1647;
constexpr int MoveIndexIndexLine = 1650;
constexpr int MoveIndexPositionLine = 1651;
constexpr int CheckIndicesIdLine = 1663;
constexpr int CheckIndicesOrderLine = 1671;

constexpr int MaxRunLength = 255;
constexpr int DefaultBank = 2;

} // namespace

void SampleImage::InsertIndex(int multisampleId, int indexPosition)
{
    const Multisample& multisample = GetEditableRun(multisampleId, InsertIndexIdLine);
    const int count = multisample.GetIndexCount();
    _ThrowIfOutOfRange<int>(indexPosition, 0, count, SourceFileName, InsertIndexPositionLine);
    const int start = multisample.GetStartIndex();
    const int position = start + indexPosition;
    RequireIndexInsertable(multisampleId, position);

    int key = 0;
    for (int i = start; i < position; ++i)
    {
        key = std::max(key, indices[i]->GetTopKey() + 1);
    }
    // The key goes into its byte unchecked: after a zone whose top key is 127 it is 128.
    indices.insert(indices.begin() + position,
                   std::make_shared<Index>(-1, DefaultBank, key, key, false, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    multisamples[multisampleId]->StoreIndexCount(count + 1);
    ShiftRunStarts(multisampleId, position, 1);
    header.StoreIndexCount(indices.size());
}

void SampleImage::RemoveIndex(int multisampleId, int indexId)
{
    const Multisample& multisample = GetEditableRun(multisampleId, RemoveIndexIdLine);
    const int count = multisample.GetIndexCount();
    _ThrowIfOutOfRange<int>(indexId, 0, count - 1, SourceFileName, RemoveIndexIndexLine);

    const int position = multisample.GetStartIndex() + indexId;
    indices.erase(indices.begin() + position);
    multisamples[multisampleId]->StoreIndexCount(count - 1);
    ShiftRunStarts(multisampleId, position + 1, -1);
    header.StoreIndexCount(indices.size());
}

void SampleImage::MoveIndex(int multisampleId, int indexId, int indexPosition)
{
    const Multisample& multisample = GetEditableRun(multisampleId, MoveIndexIdLine);
    const int last = multisample.GetIndexCount() - 1;
    _ThrowIfOutOfRange<int>(indexId, 0, last, SourceFileName, MoveIndexIndexLine);
    _ThrowIfOutOfRange<int>(indexPosition, 0, last, SourceFileName, MoveIndexPositionLine);
    MoveRecord(indices, multisample.GetStartIndex() + indexId, multisample.GetStartIndex() + indexPosition);
}

void SampleImage::CheckIndices(int multisampleId) const
{
    const Multisample& multisample = GetEditableRun(multisampleId, CheckIndicesIdLine);
    int previousKey = -1;
    for (int i = 0; i < multisample.GetIndexCount(); ++i)
    {
        const int topKey = indices[multisample.GetStartIndex() + i]->GetTopKey();
        _ThrowIfFalse(topKey > previousKey, SourceFileName, CheckIndicesOrderLine);
        previousKey = topKey;
    }
}

const SampleImage::Multisample& SampleImage::GetEditableRun(int multisampleId, int idLine) const
{
    RequireCountsMatchLists();
    _ThrowIfOutOfRange<int>(multisampleId, 0, static_cast<int>(header.GetMultisampleCount()) - 1,
                            SourceFileName, idLine);
    RequireRunInsideIndices(multisampleId);
    return *multisamples[multisampleId];
}

void SampleImage::RequireIndexInsertable(int multisampleId, int position) const
{
    _ThrowIfOutOfRange<int>(multisamples[multisampleId]->GetIndexCount() + 1, 0, MaxRunLength, ThisFile,
                            __LINE__);
    _ThrowIfOutOfRange<int>(static_cast<int>(indices.size()) + 1, 0, MaxIndexCount, ThisFile, __LINE__);
    for (std::size_t k = 0; k < multisamples.size(); ++k)
    {
        const int start = multisamples[k]->GetStartIndex();
        if (static_cast<int>(k) != multisampleId && start >= position)
        {
            _ThrowIfOutOfRange<int>(start + 1, 0, MaxStartIndex, ThisFile, __LINE__);
        }
    }
}

void SampleImage::ShiftRunStarts(int multisampleId, int firstShifted, int shift)
{
    for (std::size_t k = 0; k < multisamples.size(); ++k)
    {
        Multisample& multisample = *multisamples[k];
        if (static_cast<int>(k) != multisampleId && multisample.GetStartIndex() >= firstShifted)
        {
            multisample.StoreStartIndex(multisample.GetStartIndex() + shift);
        }
    }
}

} // namespace Velmora::Core::DataModels
