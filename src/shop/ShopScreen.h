#pragma once
#include <vector>

#include "engine/core/objects/Component.h"
#include "engine/core/objects/Handle.h"

namespace bb {
class TextLabel;
class UiRect;
}  // namespace bb

namespace bb::game {

struct OutfitCatalog;

// The home screen's coin shop: a panel with a row for each outfit of the
// catalogue (a swatch of its colours, its name, and a button with its price,
// WEAR, or WORN), over which the hero stays in view. A press buys an outfit
// the stored coins pay for and puts it on, or puts on one owned; the hero is
// redressed at once and the coin counter shows what is left. With the
// settings' coinShop off the shop's button is hidden.
class ShopScreen : public Component {
public:
    // Authored: the panel (hidden until Open), the button that opens it, the
    // row that each outfit's row is copied from (kept hidden) and the label of
    // the coins the player has.
    Handle<SceneObject> panel;
    Handle<SceneObject> openButton;
    Handle<SceneObject> rowTemplate;
    Handle<TextLabel> coinsText;
    float rowSpacing = 150;

    void OnCreate() override;
    void OnStart() override;

    void Open();
    void Close();
    bool IsOpen() const;
    // What a press on the row of the outfit at this index of the catalogue does.
    void Press(int index);

    // The row of each outfit, in catalogue order (for bots and tests).
    const std::vector<Handle<SceneObject>>& Rows() const { return rows_; }

private:
    void BuildRows();
    void Refresh();

    const OutfitCatalog* catalog_ = nullptr;
    std::vector<Handle<SceneObject>> rows_;
};

}  // namespace bb::game
