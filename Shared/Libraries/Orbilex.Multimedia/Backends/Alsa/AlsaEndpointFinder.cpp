/*
 * Turns the device hints of ALSA into endpoints. Find takes the names from ListOutputPcms and has
 * Probe open each one, while ProbeMixFormat checks for interleaved float stereo and reads the rate
 * and the periods. A PCM that refuses this is tried again through a plug wrapper, and one that
 * fails there too is left out. The probe's PCM closes when Probe returns, so an endpoint keeps
 * only names, format and periods.
 */
#include "Backends/Alsa/AlsaEndpointFinder.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

#include "Backends/Alsa/AlsaEndpoint.h"
#include "Orbilex/Core/ComObject.h"
#include "Orbilex/Core/TextHelpers.h"
#include "Orbilex/Multimedia/AudioPlatform.h"

namespace Orbilex::Multimedia::Backends
{

namespace
{

constexpr const char* DefaultPcm = "default";
// Discards everything: nothing a musician could listen to.
constexpr const char* NullPcm = "null";
// A wish and not a demand: the probe takes the nearest rate that the PCM supports.
constexpr unsigned int PreferredRate = 48000;
// 10 ms, which is 480 frames at 48000 Hz.
constexpr unsigned int DefaultPeriodMicroseconds = 10000;

// libasound allocates the text and leaves freeing it to the caller. A field that the hint lacks
// comes back as null and becomes an empty string, which ListOutputPcms relies on for the
// direction.
std::string TakeHint(const void* hint, const char* field)
{
    std::unique_ptr<char, decltype(&std::free)> value(snd_device_name_get_hint(hint, field), &std::free);
    return value ? std::string(value.get()) : std::string();
}

// Descriptions come in two lines, the card and the use; the friendly name reads them as one.
std::string JoinLines(std::string text)
{
    for (std::size_t position = text.find('\n'); position != std::string::npos; position = text.find('\n'))
    {
        text.replace(position, 1, ", ");
    }
    return text;
}

// The hardware device whose card and device number the PCM reports, if any.
std::string HardwareBehind(snd_pcm_t* pcm, const std::string& name)
{
    snd_pcm_info_t* info = nullptr;
    if (snd_pcm_info_malloc(&info) < 0)
    {
        return name;
    }
    std::string hardware = name;
    // A negative card number means that no single card is behind the PCM, and the name itself is
    // kept. Card 1 with device 0 gives "hw:1,0".
    if (snd_pcm_info(pcm, info) >= 0 && snd_pcm_info_get_card(info) >= 0)
    {
        hardware = "hw:" + std::to_string(snd_pcm_info_get_card(info)) + "," +
                   std::to_string(snd_pcm_info_get_device(info));
    }
    snd_pcm_info_free(info);
    return hardware;
}

} // namespace

AlsaEndpointFinder::Endpoints AlsaEndpointFinder::Find()
{
    AlsaPcm::SilenceLibraryMessages();
    Endpoints found;
    for (const Candidate& candidate : ListOutputPcms())
    {
        std::optional<AlsaEndpointInfo> info = Probe(candidate);
        if (!info)
        {
            continue;
        }
        Core::ComPointer<IMMDevice> endpoint = Core::MakeComObject<AlsaEndpoint>(std::move(*info));
        // The pointer is copied here before it is moved into the list, so the default endpoint and
        // its list entry are the same object.
        if (candidate.name == DefaultPcm)
        {
            found.defaultEndpoint = endpoint;
        }
        found.endpoints.push_back(std::move(endpoint));
    }
    return found;
}

std::vector<AlsaEndpointFinder::Candidate> AlsaEndpointFinder::ListOutputPcms()
{
    std::vector<Candidate> candidates;
    void** hints = nullptr;
    // The -1 asks for the hints of all cards. On failure the list stays empty, without even the
    // default PCM that is added further down.
    if (snd_device_name_hint(-1, "pcm", &hints) < 0)
    {
        return candidates;
    }
    for (void** hint = hints; *hint != nullptr; ++hint)
    {
        const std::string name = TakeHint(*hint, "NAME");
        const std::string direction = TakeHint(*hint, "IOID");
        // A PCM without a direction hint serves both input and output, so an empty one counts as
        // output too.
        if (!name.empty() && name != NullPcm && (direction.empty() || direction == "Output"))
        {
            candidates.push_back({name, JoinLines(TakeHint(*hint, "DESC"))});
        }
    }
    snd_device_name_free_hint(hints);
    // The default PCM leads the list even where the configuration gives it no hint, so that the
    // default endpoint is always one of the listed ones.
    const bool hinted = std::any_of(candidates.begin(), candidates.end(),
                                    [](const Candidate& candidate) { return candidate.name == DefaultPcm; });
    if (!hinted)
    {
        candidates.insert(candidates.begin(), {DefaultPcm, "Default output"});
    }
    return candidates;
}

std::optional<AlsaEndpointInfo> AlsaEndpointFinder::Probe(const Candidate& candidate)
{
    AlsaPcm pcm;
    if (pcm.Open(candidate.name, SND_PCM_NONBLOCK) < 0)
    {
        return std::nullopt;
    }
    AlsaEndpointInfo info;
    info.id = stdext::from_utf8(candidate.name);
    info.friendlyName = stdext::from_utf8(candidate.description);
    info.sharedPcmName = candidate.name;
    // Asked while the candidate itself is open, because the retry below replaces the handle with
    // that of the wrapper.
    info.exclusivePcmName = HardwareBehind(pcm.Get(), candidate.name);
    if (!ProbeMixFormat(pcm, info))
    {
        // The name is put between single quotes below, and a quote inside it would end the
        // argument early.
        if (candidate.name.find('\'') != std::string::npos)
        {
            return std::nullopt;
        }
        // The quotes keep commas in the name from separating arguments of the wrapper: "hw:0,0"
        // becomes "plug:'hw:0,0'".
        info.sharedPcmName = "plug:'" + candidate.name + "'";
        // Open closes the first handle beforehand, so the wrapper does not find its device held by
        // this very probe.
        if (pcm.Open(info.sharedPcmName, SND_PCM_NONBLOCK) < 0 || !ProbeMixFormat(pcm, info))
        {
            return std::nullopt;
        }
    }
    return info;
}

// Only narrows a parameter set and never installs it on the PCM. The endpoint information is
// written after every step has succeeded, so a refusal leaves it as it was for the retry.
bool AlsaEndpointFinder::ProbeMixFormat(AlsaPcm& pcm, AlsaEndpointInfo& info)
{
    snd_pcm_hw_params_t* parameters = nullptr;
    if (snd_pcm_hw_params_malloc(&parameters) < 0)
    {
        return false;
    }
    const std::unique_ptr<snd_pcm_hw_params_t, decltype(&snd_pcm_hw_params_free)> owner(
        parameters, &snd_pcm_hw_params_free);
    snd_pcm_t* const handle = pcm.Get();
    unsigned int rate = PreferredRate;
    unsigned int minimumPeriod = 0;
    unsigned int defaultPeriod = DefaultPeriodMicroseconds;
    int direction = 0;
    // The order counts: the shortest period is read before a period is chosen, since choosing one
    // would narrow the range to it. The calls replace rate and defaultPeriod with the values the
    // PCM can really take.
    const bool configured =
        snd_pcm_hw_params_any(handle, parameters) >= 0 &&
        snd_pcm_hw_params_set_access(handle, parameters, SND_PCM_ACCESS_RW_INTERLEAVED) >= 0 &&
        snd_pcm_hw_params_set_format(handle, parameters, SND_PCM_FORMAT_FLOAT_LE) >= 0 &&
        snd_pcm_hw_params_set_channels(handle, parameters, 2) >= 0 &&
        snd_pcm_hw_params_set_rate_near(handle, parameters, &rate, &direction) >= 0 &&
        snd_pcm_hw_params_get_period_time_min(parameters, &minimumPeriod, &direction) >= 0 &&
        snd_pcm_hw_params_set_period_time_near(handle, parameters, &defaultPeriod, &direction) >= 0;
    if (!configured)
    {
        return false;
    }
    info.mixFormat = WaveFormatExtensible::IeeeFloat(2, rate, 32);
    // Microseconds become units of 100 ns: 10000 turns into 100000.
    info.defaultPeriod = defaultPeriod * HundredNanosecondsPerMicrosecond;
    info.minimumPeriod = minimumPeriod * HundredNanosecondsPerMicrosecond;
    return true;
}

} // namespace Orbilex::Multimedia::Backends
