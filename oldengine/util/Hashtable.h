#pragma once
#include "oldengine/lang/Array.h"
#include "oldengine/lang/Object.h"
#include "oldengine/lang/String.h"
#include "oldengine/util/Enumeration.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace util {

// A chained table from keys to object values, all under its monitor. put
// never replaces: a later entry under an equal key shadows the earlier one
// until it is removed. The table holds a reference on every key and value.
//
// A string's hash ORs its bytes together, so names that differ only in
// their digits ("item_1" .. "item_900") share a few buckets; the buckets'
// order is what enumerations show and is kept. Lookups by text therefore go
// through an index of their own, from a bucket and a text to the entry a
// walk of that bucket would find first, so that a table of many such names
// (a manifest's sprites) is not walked chain by chain at every lookup.
class Hashtable : public lang::Object {
public:
    // A snapshot of the keys or values, each held with a reference.
    class HTEnum : public Enumeration {
    public:
        bool hasMoreElements() override { return m_position < m_items.length(); }
        lang::Object* nextElement() override;
        bool isInstanceOf(const char* className) const override;
        const char* getClassName() const override { return "HTEnum"; }

    private:
        friend class Hashtable;
        explicit HTEnum(int32_t count) : m_items(count) {}
        ~HTEnum() override { m_items.releaseElements(); }

        lang::ObjectArray m_items;
        int32_t m_position = 0;
    };

    Hashtable();
    Hashtable(const Hashtable&) = delete;
    Hashtable& operator=(const Hashtable&) = delete;
    ~Hashtable() override;

    // In string-key mode every key is taken to be a lang::String and keys
    // compare by text.
    void setStringKeys(bool on);

    void put(lang::Object* key, lang::Object* value);
    // The table keeps its own copy of the key.
    void put(const lang::String& key, lang::Object* value);
    void put(const char* key, lang::Object* value);
    // The value of the newest entry under the key, without a reference; null
    // when there is none.
    lang::Object* get(const lang::Object* key);
    lang::Object* get(const lang::String& key);
    bool containsKey(const lang::String& key);
    // Drops the newest entry under the key (an older one shows again) with
    // the table's references on its key and value, and answers the value (null
    // when there was no entry). No reference comes with it: the value may
    // have gone with the table's reference, so the answer is only safe to use
    // while the caller holds a reference of its own.
    lang::Object* remove(const lang::String& key);
    void clear();
    int32_t size() const { return m_entryCount; }
    int32_t bucketCount() const { return static_cast<int32_t>(m_buckets.size()); }

    // New enumerations, owned by the caller, in bucket order.
    HTEnum* keys();
    HTEnum* elements();

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "Hashtable"; }

private:
    struct Node {
        lang::Object* key;
        lang::Object* value;
        Node* next;
    };

    // Where the index keeps the first entry of a bucket with a text; a
    // lookup asks with a view of the text, without a copy.
    struct TextSlot {
        size_t bucket;
        std::string text;
    };
    struct TextSlotView {
        size_t bucket;
        std::string_view text;
    };
    struct TextSlotHash {
        using is_transparent = void;
        size_t operator()(const TextSlotView& slot) const
        {
            return std::hash<std::string_view>()(slot.text) ^ (slot.bucket * 0x9e3779b97f4a7c15ull);
        }
        size_t operator()(const TextSlot& slot) const { return (*this)(TextSlotView{slot.bucket, slot.text}); }
    };
    struct TextSlotEqual {
        using is_transparent = void;
        static TextSlotView view(const TextSlot& slot) { return {slot.bucket, slot.text}; }
        static TextSlotView view(const TextSlotView& slot) { return slot; }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const
        {
            return view(a).bucket == view(b).bucket && view(a).text == view(b).text;
        }
    };

    size_t bucketOf(const lang::Object* key) const;
    void link(Node* node);
    // The key's text as the walk compares it (up to a zero), when a String.
    static const lang::String* textOf(const lang::Object* key);
    // The index's entry for the bucket and text set again from a walk of
    // the bucket; every entry again after the buckets changed.
    void reindex(size_t bucket, const lang::String& text);
    void reindexAll();
    // The first entry of the key's bucket under the key, compared by text
    // (through the index) or by the key's equals.
    Node* find(const lang::Object* key, bool byText);
    HTEnum* snapshot(bool values);

    std::vector<Node*> m_buckets;
    int32_t m_entryCount = 0;
    bool m_stringKeys = false;
    // In string-key mode only.
    std::unordered_map<TextSlot, Node*, TextSlotHash, TextSlotEqual> m_byText;
};

} // namespace util
