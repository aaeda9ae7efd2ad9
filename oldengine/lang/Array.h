#pragma once
#include "oldengine/lang/Object.h"
#include "oldengine/lang/ObjectLock.h"

#include <algorithm>
#include <cstdint>

namespace lang {

// A block of plain elements and its length, shared by the engine's array
// objects. Elements are zero (or null) when created or grown.
template <class T>
class Array : public Object {
public:
    Array() = default;
    explicit Array(int32_t length) { setLength(length); }
    Array(const Array&) = delete;
    Array& operator=(const Array&) = delete;
    ~Array() override { delete[] m_data; }

    T* data() { return m_data; }
    const T* data() const { return m_data; }
    int32_t length() const { return m_length; }
    T& operator[](int32_t i) { return m_data[i]; }
    const T& operator[](int32_t i) const { return m_data[i]; }

    // A new block of n elements keeping the common prefix.
    void setLength(int32_t n)
    {
        ObjectLock hold(this, true);
        if (n == m_length)
            return;
        T* block = n > 0 ? new T[n]() : nullptr;
        if (block && m_data)
            std::copy_n(m_data, std::min(n, m_length), block);
        delete[] m_data;
        m_data = block;
        m_length = n > 0 ? n : 0;
    }

    // Becomes a copy of the other array; pointers are copied without
    // references.
    void copyFrom(const Array& other)
    {
        ObjectLock hold(this, true);
        setLength(other.m_length);
        std::copy_n(other.m_data, m_length, m_data);
    }

private:
    T* m_data = nullptr;
    int32_t m_length = 0;
};

class IntArray : public Array<int32_t> {
public:
    using Array::Array;
    bool isInstanceOf(const char* className) const override
    {
        return isClassName(className, "IntArray") || Object::isInstanceOf(className);
    }
    const char* getClassName() const override { return "IntArray"; }
};

class ByteArray : public Array<uint8_t> {
public:
    using Array::Array;
    bool isInstanceOf(const char* className) const override
    {
        return isClassName(className, "ByteArray") || Object::isInstanceOf(className);
    }
    const char* getClassName() const override { return "ByteArray"; }
};

// Object pointers that the array does not own: whoever fills it with
// references releases them (releaseElements) before dropping it.
class ObjectArray : public Array<Object*> {
public:
    using Array::Array;
    // Releases every element and empties its slot.
    void releaseElements()
    {
        ObjectLock hold(this, true);
        for (int32_t i = 0; i < length(); ++i)
            lang::release((*this)[i]);
    }
    bool isInstanceOf(const char* className) const override
    {
        return isClassName(className, "ObjectArray") || Object::isInstanceOf(className);
    }
    const char* getClassName() const override { return "ObjectArray"; }
};

// An ObjectArray seen as holding one class of object.
template <class T>
class TArray : public ObjectArray {
public:
    using ObjectArray::ObjectArray;
    T* get(int32_t i) const { return static_cast<T*>((*this)[i]); }
    void set(int32_t i, T* item) { (*this)[i] = item; }
};

class String;

class StringArray : public TArray<String> {
public:
    using TArray::TArray;
    bool isInstanceOf(const char* className) const override
    {
        return isClassName(className, "StringArray") || ObjectArray::isInstanceOf(className);
    }
    const char* getClassName() const override { return "StringArray"; }
};

} // namespace lang
