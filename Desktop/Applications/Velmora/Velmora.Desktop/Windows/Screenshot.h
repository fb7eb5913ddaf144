#pragma once

#include <optional>

#include <QString>

namespace Velmora::Desktop
{

class MainWindow;

// A picture of one of the windows with a pair open, for the README: the main window, the emphasis-filter
// window of the selected sample, the import window offering the open pair itself, or the loop seam window of
// the selected sample with the loops found.
class Screenshot
{
public:
    enum class Window
    {
        Main,
        Filter,
        Import,
        Loop,
    };

    Screenshot() = delete;

    // "main", "filter", "import" or "loop".
    static std::optional<Window> ParseWindow(const QString& name);

    // Draws the window over the main window, which has its pair open, and writes it as a PNG file.
    // Returns whether the file was written.
    static bool Take(MainWindow& mainWindow, Window window, const QString& fileName);
};

} // namespace Velmora::Desktop
