// Shows an engine on the page's canvas: keeps the engine's screen the canvas's drawable
// size (its points the CSS pixels, its widgets inside the page's safe area), and after each
// engine frame plays the frame's sound and draws it (the browser shows it when the frame's
// callback returns). When the browser takes the WebGL context away nothing is drawn; when it
// gives it back the renderer builds its programs and textures again.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/gl/renderer.h"
#include "platform/openal/openal_audio.h"
#include "platform/web/web_canvas.h"

namespace cornered {

class Engine;

class WebPresenter {
public:
    // Null, with the reason, when there is no WebGL2 context or it refuses the shaders.
    static std::unique_ptr<WebPresenter> Open(const std::filesystem::path& resourceFolder, std::string& error);

    WebCanvas& Canvas() { return *canvas; }
    void MatchScreenSize(Engine& engine);
    void Present(Engine& engine);

private:
    WebPresenter() = default;
    bool BuildRenderer();

    std::filesystem::path resources;
    std::unique_ptr<WebCanvas> canvas;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<OpenAlAudio> audio;
};

}  // namespace cornered
