#pragma once
#include "games/larder/engine/AnimateSprite.h"
#include "games/larder_shared/rules/CustomerShake.h"
#include "oldengine/lang/Class.h"
#include "oldengine/util/Vector.h"

#include <vector>

namespace larder {

class MagnifySprite;
class NewFontSprite;

// One shop customer at the bottom of a shop day: a thought bubble naming
// the wanted item and how many of it, the customer's face beside it, the
// hidden pictures of the wanted items that a hint shows in the bubble, and
// a short shake each time a served item arrives. It has no picture of its
// own: its size is the bubble's and its corner the origin of its parts,
// which are clones of the canvas's templates "thoughtbubble", "custfaces"
// (one face a frame) and "itemname".
class Customer : public AnimateSprite, public larder_shared::CustomerShake {
public:
    class CustomerClass : public lang::ClassOf<Customer> {
    public:
        CustomerClass() : ClassOf("Customer") {}
    };

    static constexpr int32_t kLabelWidth = 110;
    static constexpr int32_t kHintEndSound = 50;

    explicit Customer(int32_t customerLook = 0);
    ~Customer() override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "Customer"; }
    void paint(Graphics* g) override;
    bool update(int32_t frameNumber, util::RectangleNM& dirtyOut, util::Region& region) override;
    // Hides every picture whatever the flag.
    void setVisible(bool flag) override;
    Sprite* clone() override;
    // The bubble's pixels.
    bool hittestPixel(int32_t px, int32_t py) override;
    bool receive(Event* event) override;

    // The templates the parts are cloned from (none of them owned); the
    // canvas sets them once loading ends.
    static void setTemplates(AnimateSprite* bubble, AnimateSprite* faces, NewFontSprite* label);
    // The faces' template's frames (at least 1).
    static int32_t faceCount();

    // The pictures are the wanted items' scene sprites (their pictures are
    // shown shrunk to fit the bubble); the name is the item's text.
    void setRequest(util::Vector& pictures, const std::vector<int32_t>& slots, int32_t count, const lang::String& name);
    // 1: the request goes live; 0: every picture and the label hide.
    void showRequest(int32_t flag);
    // A live request still wanting a picture of the item's image.
    bool wantsItem(Sprite* item);
    void itemFound(Sprite* item);
    void itemDelivered();
    int32_t getToDeliver() const { return toDeliver; }
    // The first picture shows in the bubble for a while.
    void showHint();
    const lang::String& getName() const { return itemName; }

    AnimateSprite* thoughtBubble = nullptr;
    AnimateSprite* face = nullptr;
    NewFontSprite* itemLabel = nullptr;
    util::Vector itemPictures{10};
    std::vector<int32_t> itemSlots;
    lang::String itemName;
    int32_t look = 0;
    int32_t active = 0;
    int32_t toFind = 0;
    int32_t toDeliver = 0;

private:
    MagnifySprite* picture(int32_t i) const;
    void placeLabel();
    void refreshLabel();
};

} // namespace larder
