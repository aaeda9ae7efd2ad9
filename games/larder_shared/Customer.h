#pragma once
#include "games/larder_shared/ShopTable.h"
#include "games/larder_shared/rules/CustomerShake.h"
#include "oldengine/lang/Class.h"
#include "oldengine/lang/String.h"
#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/util/Vector.h"

#include <vector>

namespace sprite {
class NewFontSprite;
}

namespace larder_shared {

// What a customer tells the shop that made it.
class CustomerOwner {
public:
    virtual void customerHintEnded() = 0;

protected:
    ~CustomerOwner() = default;
};

// One shop customer's request at the bottom of the shop screen: a thought
// bubble naming the wanted item and how many of it, a third part beside
// it (Larder4's binoculars animation, Larder2's face), hidden pictures of
// the wanted items that a hint shows in the bubble, in Larder4 a
// hot-and-cold meter while the thermometer runs, and a short shake each
// time a found item arrives. It has no picture of its own: it is the
// origin (its top-left corner) of its parts, which are clones of the three
// templates the canvas installs once loading ends. Where the games differ
// it follows its CustomerTable.
class Customer : public sprite::AnimateSprite, public CustomerShake {
public:
    class CustomerClass : public lang::ClassOf<Customer> {
    public:
        CustomerClass() : ClassOf("Customer") {}
    };

    // Bubble frames the customer sets itself.
    static constexpr int32_t kRestingFrame = 4;
    static constexpr int32_t kHintFrame = 9;

    // The game's table by default.
    explicit Customer(int32_t customerLook = 0, const CustomerTable* customerTable = nullptr);
    ~Customer() override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "Customer"; }
    sprite::SpriteBase* clone() override;
    void draw(window::Graphics* g) override;
    void handleAction(lang::Object* sender, const lang::String& command) override;
    bool update(int32_t frame, util::RectangleNM& dirtyRect, util::Region* screenArea) override;
    // Hides every picture whatever the flag.
    void setVisible(bool flag) override;
    bool isShowing() override { return visible; }
    const util::RectangleNM& getBounds() override;
    bool hittestImage(int32_t px, int32_t py) override;
    bool receive(window::Event* event) override;
    // The customer and the picture a hint shows.
    virtual void setPaused(bool flag);

    // The templates the parts are cloned from; installed before the first
    // customer is made (none of them is owned). The third is the
    // binoculars or the faces, one face a frame.
    static void setTemplates(sprite::AnimateSprite* bubble, sprite::NewFontSprite* label,
                             sprite::AnimateSprite* faceTemplate);
    static void reloadTemplateImages();
    // The faces' template's columns times rows (at least 1).
    static int32_t faceCount();
    static lang::String getName(const Customer& customer) { return customer.itemName; }

    // The pictures are the wanted items' scene sprites (cloned here).
    void setRequest(util::Vector& pictures, const std::vector<int32_t>& numbers, int32_t count,
                    const lang::String& name);
    void showRequest();
    bool wantsItem(sprite::SpriteBase* item);
    void itemFound(sprite::SpriteBase* item);
    void itemDelivered();
    int32_t getToDeliver() const { return toDeliver; }
    void setBubbleFrame(int32_t n);
    void startBinoculars();
    void showHint();
    void startThermometer();

    const CustomerTable& table;
    CustomerOwner* owner = nullptr;
    bool hintHeld = false;
    bool thermometerOn = false;
    util::RectangleNM bounds;
    sprite::AnimateSprite* thoughtBubble = nullptr;
    // Larder4's binoculars or Larder2's face.
    sprite::AnimateSprite* face = nullptr;
    util::Vector itemPictures{10};
    std::vector<int32_t> itemNumbers;
    sprite::NewFontSprite* itemLabel = nullptr;
    lang::String itemName;
    int32_t look = 0;
    int32_t active = 0;
    bool binocularsStarted = false;
    int32_t toFind = 0;
    int32_t toDeliver = 0;

private:
    void buildParts();
    void placeLabel();
    void refreshLabel();
    void returnHome() { setPosition(shakeHomeX, shakeHomeY); }
    sprite::SpriteBase* picture(int32_t i) const { return static_cast<sprite::SpriteBase*>(itemPictures.get(i)); }
};

} // namespace larder_shared
