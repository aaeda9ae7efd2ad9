#pragma once
#include "oldengine/lang/Array.h"
#include "oldengine/lang/Object.h"
#include "oldengine/lang/String.h"
#include "oldengine/util/Enumeration.h"

#include <cstdint>
#include <vector>

namespace util {

// A chained table from keys to object values, all under its monitor. put
// never replaces: a later entry under an equal key shadows the earlier one
// until it is removed. The table holds a reference on every key and value.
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

    size_t bucketOf(const lang::Object* key) const;
    void link(Node* node);
    // The newest entry under the key, compared by text or by the key's equals.
    Node* find(const lang::Object* key, bool byText);
    HTEnum* snapshot(bool values);

    std::vector<Node*> m_buckets;
    int32_t m_entryCount = 0;
    bool m_stringKeys = false;
};

} // namespace util
