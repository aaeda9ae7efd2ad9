/*
 * Keeps entries in linked bucket chains and, in string-key mode, a second index by text. put links
 * an entry at the head of its chain and updates the index; find answers text lookups from the
 * index and walks the chain with equals for the rest. The index points at the same nodes, so a
 * change that unlinks a node or alters the buckets must mend it too, under the table's monitor.
 * Enumerations work on a copy and do not touch the chains.
 */
#include "oldengine/util/Hashtable.h"

#include "oldengine/lang/ObjectLock.h"

#include <cstdlib>

namespace util {

using lang::Object;
using lang::ObjectLock;
using lang::String;

namespace {
constexpr size_t kInitialBuckets = 100;
}

// An entry's value may itself be null, so only hasMoreElements tells the end for certain. The
// enumeration keeps its reference on the item.
lang::Object* Hashtable::HTEnum::nextElement()
{
    return m_position < m_items.length() ? m_items[m_position++] : nullptr;
}

bool Hashtable::HTEnum::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "HTEnum") || Object::isInstanceOf(className);
}

Hashtable::Hashtable() : m_buckets(kInitialBuckets, nullptr) {}

Hashtable::~Hashtable() { clear(); }

void Hashtable::setStringKeys(bool on)
{
    ObjectLock hold(this, true);
    m_stringKeys = on;
    // Indexes entries put before the mode was switched on, or empties the index when it is
    // switched off.
    reindexAll();
}

const String* Hashtable::textOf(const Object* key) { return dynamic_cast<const String*>(key); }

void Hashtable::reindex(size_t bucket, const String& text)
{
    TextSlot slot{bucket, text.c_str()};
    for (Node* node = m_buckets[bucket]; node; node = node->next) {
        const String* nodeText = textOf(node->key);
        if (nodeText && slot.text == nodeText->c_str()) {
            m_byText[std::move(slot)] = node;
            return;
        }
    }
    // No entry with this text is left in the bucket; its slot would point at a deleted node.
    m_byText.erase(slot);
}

void Hashtable::reindexAll()
{
    m_byText.clear();
    if (!m_stringKeys)
        return;
    // try_emplace keeps the first entry met for a text, so the index gives the same answer as a
    // walk of the chain.
    for (size_t bucket = 0; bucket < m_buckets.size(); ++bucket)
        for (Node* node = m_buckets[bucket]; node; node = node->next)
            if (const String* text = textOf(node->key))
                m_byText.try_emplace(TextSlot{bucket, text->c_str()}, node);
}

size_t Hashtable::bucketOf(const Object* key) const
{
    // The remainder keeps the hash's sign; the bucket is its magnitude.
    const int32_t remainder = key->hashCode() % static_cast<int32_t>(m_buckets.size());
    // For example, with 100 buckets a hash of -107 leaves -7 and goes to bucket 7.
    return static_cast<size_t>(std::abs(remainder));
}

void Hashtable::link(Node* node)
{
    Node*& head = m_buckets[bucketOf(node->key)];
    node->next = head;
    head = node;
}

void Hashtable::put(Object* key, Object* value)
{
    ObjectLock hold(this, true);
    // The key must not be null; the value may be.
    key->addRef();
    if (value)
        value->addRef();
    auto* added = new Node{key, value, nullptr};
    link(added);
    // The newest entry heads its bucket: the first a walk finds.
    if (const String* text = m_stringKeys ? textOf(key) : nullptr)
        m_byText[TextSlot{bucketOf(key), text->c_str()}] = added;
    const int32_t before = m_entryCount++;
    // With 100 buckets this first holds at the 51st entry (before is 50, and 100 < 102), and the
    // table grows to 204 buckets.
    if (bucketCount() < 2 * before + 2) {
        // Four buckets an entry; chains are relinked head first, bucket by
        // bucket, as they always have been.
        std::vector<Node*> old(static_cast<size_t>(4) * m_entryCount, nullptr);
        // Swapped before relinking, because link picks the bucket by the size of m_buckets.
        old.swap(m_buckets);
        for (Node* chain : old) {
            while (chain) {
                // Read first, since link overwrites the node's next.
                Node* next = chain->next;
                link(chain);
                chain = next;
            }
        }
        // Bucket numbers are part of the index's keys, so the old slots no longer fit.
        reindexAll();
    }
}

void Hashtable::put(const String& key, Object* value)
{
    auto* copy = new String(key);
    put(copy, value);
    // Leaves the table as the copy's only holder.
    copy->release();
}

void Hashtable::put(const char* key, Object* value) { put(String(key, true), value); }

Hashtable::Node* Hashtable::find(const Object* key, bool byText)
{
    const auto* text = byText ? textOf(key) : nullptr;
    if (text) {
        const auto found = m_byText.find(TextSlotView{bucketOf(key), text->c_str()});
        return found == m_byText.end() ? nullptr : found->second;
    }
    for (Node* node = m_buckets[bucketOf(key)]; node; node = node->next)
        if (key->equals(node->key))
            return node;
    return nullptr;
}

Object* Hashtable::get(const Object* key)
{
    ObjectLock hold(this, true);
    Node* node = find(key, false);
    return node ? node->value : nullptr;
}

Object* Hashtable::get(const String& key)
{
    ObjectLock hold(this, true);
    Node* node = find(&key, m_stringKeys);
    return node ? node->value : nullptr;
}

bool Hashtable::containsKey(const String& key)
{
    ObjectLock hold(this, true);
    return find(&key, m_stringKeys) != nullptr;
}

Object* Hashtable::remove(const String& key)
{
    ObjectLock hold(this, true);
    // slot is the pointer that leads to the node, so the head and later nodes are unlinked in the
    // same way.
    for (Node** slot = &m_buckets[bucketOf(&key)]; *slot; slot = &(*slot)->next) {
        Node* node = *slot;
        if (key.equals(node->key)) {
            *slot = node->next;
            --m_entryCount;
            // After the unlinking, so the walk finds the next entry with this text, and before the
            // release, while the text still exists.
            if (const String* text = m_stringKeys ? textOf(node->key) : nullptr)
                reindex(bucketOf(node->key), *text);
            Object* value = node->value;
            node->key->release();
            lang::release(node->value);
            delete node;
            return value;
        }
    }
    return nullptr;
}

void Hashtable::clear()
{
    ObjectLock hold(this, true);
    for (Node*& chain : m_buckets) {
        while (chain) {
            Node* node = chain;
            chain = node->next;
            node->key->release();
            lang::release(node->value);
            delete node;
        }
    }
    m_byText.clear();
    m_entryCount = 0;
}

Hashtable::HTEnum* Hashtable::snapshot(bool values)
{
    ObjectLock hold(this, true);
    // The size fits because the monitor is held from here until the array is filled.
    auto* items = new HTEnum(m_entryCount);
    int32_t at = 0;
    for (Node* chain : m_buckets) {
        for (Node* node = chain; node; node = node->next) {
            Object* item = values ? node->value : node->key;
            if (item)
                item->addRef();
            items->m_items[at++] = item;
        }
    }
    return items;
}

Hashtable::HTEnum* Hashtable::keys() { return snapshot(false); }

Hashtable::HTEnum* Hashtable::elements() { return snapshot(true); }

bool Hashtable::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "Hashtable") || Object::isInstanceOf(className);
}

} // namespace util
