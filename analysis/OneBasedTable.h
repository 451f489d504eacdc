// A growing table whose rows are numbered from 1, as the catalogue's readers
// (the review list among them) count them.
#pragma once

#include <cassert>
#include <cstddef>
#include <vector>

namespace tessary {

template <typename Row> class OneBasedTable
{
public:
    int count() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }

    Row &operator[](int n)
    {
        assert(n >= 1 && n <= count());
        return m_rows[std::size_t(n - 1)];
    }
    const Row &operator[](int n) const
    {
        assert(n >= 1 && n <= count());
        return m_rows[std::size_t(n - 1)];
    }

    // Appends a row and returns it; its number is count() afterwards.
    Row &add(Row row = Row())
    {
        m_rows.push_back(std::move(row));
        return m_rows.back();
    }
    void clear() { m_rows.clear(); }
    void reserve(int n) { m_rows.reserve(std::size_t(n)); }

    auto begin() { return m_rows.begin(); }
    auto end() { return m_rows.end(); }
    auto begin() const { return m_rows.begin(); }
    auto end() const { return m_rows.end(); }

    bool operator==(const OneBasedTable &other) const { return m_rows == other.m_rows; }

private:
    std::vector<Row> m_rows;
};

} // namespace tessary
