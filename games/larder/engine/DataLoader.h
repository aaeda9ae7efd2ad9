#pragma once
#include "games/larder/engine/Image.h"
#include "oldengine/sprite/ManifestLoader.h"

namespace larder {

class AudioClip;
class GameCanvas2;
class SpriteBase;

// Larder's data loader: makes its own images, sounds and sprites of a data
// manifest. A sprite is made by its class name through the class records
// (the canvas is asked first); a container whose class spec names a
// sub-manifest ("DialogSprite:menu.txt") takes that manifest's sprites as
// children, in order, and their names; the sub-manifest's sounds and texts
// are dropped. An entry's picture that the manifest did not declare is the
// archive item of that name. A sprite whose set-up refuses its entry is
// left out (logged).
class DataLoader : public sprite::ManifestLoader {
public:
    // canvas and store may be null; a null cache makes a new one. enclosing
    // is the loader whose sub-manifest this one reads.
    DataLoader(const lang::String& dataFolder, GameCanvas2* owner, sprite::User* store,
               util::Hashtable* cache = nullptr, const sprite::ManifestLoader* enclosing = nullptr);
    ~DataLoader() override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "DataLoader"; }

    // Always an image (one reference for the caller), without pixels when
    // the picture is missing or past the load's budget for decoded pixels.
    // "@name" takes the store's text value "name" (default "+name"), else
    // the archive item "+name".
    Image* loadImageFile(const lang::String& name);
    void loadImage(const lang::String& key, const lang::String& fileName) { addImage(key, fileName); }
    void addImage(const lang::String& imageName, const lang::String& file) override;
    void loadImagePack(const lang::String& file) override;
    // A clip of its source; one reference for the caller.
    AudioClip* loadSound(const lang::String& soundName, bool sample);
    // The sprite the class spec names, set up from the entry; null for an
    // unknown class or an entry its set-up refuses.
    virtual SpriteBase* createSprite(const lang::String& classSpec, lang::IntArray& entryNumbers,
                                     ImageArray& entryImages, DataLoader* loader);

    GameCanvas2* canvas;

protected:
    lang::Object* newSound(const lang::String& soundName, bool sample) override;
    void addSprite(const lang::String& spriteName, const lang::String& classSpec,
                   const std::vector<std::optional<lang::String>>& imageNames, const std::vector<int32_t>& values,
                   const lang::String& manifest) override;
    int32_t countNested(const lang::String& classSpec) override;
    void advanceProgress() override;

private:
    // The picture of the file, made once in a load within the load's budget
    // for decoded pixels; one reference.
    Image* picture(const lang::String& file);
    // The image, or an empty one in its place (this one released) when the
    // load's budget for decoded pixels cannot keep it.
    Image* keptWithinBudget(Image* image);
    // True when the picture has its pixels, read back by name when a hidden
    // dialog of this load freed them (it does as it is made). Each reading
    // counts against the load's budget for decoded pixels like the first,
    // since many hidden dialogs naming one large picture would otherwise
    // have the load decode it again for each of them; past the budget the
    // picture stays freed.
    bool readWithinBudget(Image* image);
};

} // namespace larder
