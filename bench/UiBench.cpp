// Cost of the UI's per-frame work on a menu the size of ours: listing what is shown in drawing
// order (the renderer asks every frame), a press from the pointer to the handler (hit-test,
// then the press and release carried out at the input step), and one step of the keys' focus
// (every reachable widget hit-tested at its centre, then the nearest one that way chosen).

#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

using namespace platform;

class Counter : public Component {
public:
    int clicks = 0;
    void Clicked() { ++clicks; }
    const HandlerTable* handlers() const override {
        static const auto table = HandlerTable::of<Counter>({{"Clicked", &Counter::Clicked}});
        return &table;
    }
};

/// `panels` panels of a background, 12 buttons with a label each and a title; only every other
/// panel is shown, like a menu with one screen open and overlays closed. The shown button at the
/// centre of the screen sits on the last shown panel.
struct Menu {
    Engine engine;
    UiSystem& ui;
    Counter& counter;

    explicit Menu(int panels)
        : ui((engine.provide(std::make_unique<Device>(engine)),
              engine.provide(std::make_unique<UiSystem>(engine)))),
          counter(engine.createObject("Menu").addComponent<Counter>()) {
        GameObject& canvas = engine.createObject("Canvas");
        for (int p = 0; p < panels; ++p) {
            GameObject& panel = engine.createObject("Panel" + std::to_string(p), &canvas.transform());
            panel.addComponent<Image>().rect = UiRect::fullScreen();
            panel.addComponent<Text>().text = "Title";
            for (int b = 0; b < 12; ++b) {
                GameObject& object = engine.createObject("Button" + std::to_string(b), &panel.transform());
                Button& button = object.addComponent<Button>();
                button.rect = UiRect::centered(
                    {static_cast<float>((b % 4) - 1.5f) * 220, static_cast<float>(b / 4 - 1) * 120},
                    {200, 100});
                button.onClick.add(HandlerBinding::call(counter, "Clicked"));
                object.addComponent<Text>().text = "Play";
            }
            panel.setActive(p % 2 == 0);
        }
    }
};

void BM_WidgetsInDrawOrder(benchmark::State& state) {
    Menu menu(static_cast<int>(state.range(0)));
    std::size_t shown = 0;
    for (auto _ : state) {
        auto widgets = menu.ui.widgetsInDrawOrder();
        shown = widgets.size();
        benchmark::DoNotOptimize(widgets.data());
    }
    state.counters["shown widgets"] = static_cast<double>(shown);
}
BENCHMARK(BM_WidgetsInDrawOrder)->Arg(2)->Arg(8)->Arg(32);

void BM_PressToHandler(benchmark::State& state) {
    Menu menu(static_cast<int>(state.range(0)));
    const Vector2 centre = menu.ui.screenSize() * 0.5f + Vector2{110, 0};
    for (auto _ : state) {
        menu.ui.pointerDown(1, centre);
        menu.ui.pointerUp(1, centre);
        menu.ui.pollInput(menu.engine);
    }
    if (menu.counter.clicks != static_cast<int>(state.iterations())) state.SkipWithError("the press missed");
}
BENCHMARK(BM_PressToHandler)->Arg(2)->Arg(8)->Arg(32);

void BM_FocusStep(benchmark::State& state) {
    Menu menu(static_cast<int>(state.range(0)));
    const UiSystem::FocusMove moves[] = {UiSystem::FocusMove::Right, UiSystem::FocusMove::Down,
                                         UiSystem::FocusMove::Left, UiSystem::FocusMove::Up};
    std::size_t step = 0;
    for (auto _ : state)
        menu.ui.moveFocus(moves[step++ % 4]);
    if (!menu.ui.focused()) state.SkipWithError("nothing focused");
    state.counters["reachable widgets"] = static_cast<double>(menu.ui.focusable().size());
}
BENCHMARK(BM_FocusStep)->Arg(2)->Arg(8)->Arg(32);

} // namespace
