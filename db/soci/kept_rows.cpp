#include "db/soci/kept_rows.h"

#include <cstring>
#include <ctime>
#include <exception>
#include <string_view>

#include "db/soci/soci_adapter.h"
#include "db/sql/row_cursor.h"

namespace db {

// Named, not file-local: a type of a field of the class this file defines.
namespace kept_rows_detail {
// A row object described as the kept rows' columns, with its holders' values at hand.
struct Slot {
  soci::row row;
  std::vector<void*> values;
  std::vector<soci::indicator*> indicators;
};
}  // namespace kept_rows_detail
using kept_rows_detail::Slot;

namespace {

template <typename T>
void AddHolder(Slot& s) {
  T* value = new T();
  auto* ind = new soci::indicator(soci::i_ok);
  s.row.add_holder(value, ind);  // the row owns both from here
  s.values.push_back(value);
  s.indicators.push_back(ind);
}

bool Kept(soci::data_type t) {
  switch (t) {
    case soci::dt_string:
    case soci::dt_date:
    case soci::dt_double:
    case soci::dt_integer:
    case soci::dt_long_long:
    case soci::dt_unsigned_long_long:
      return true;
    default:
      return false;
  }
}

// A slot of `like`'s columns; its reply types are the caller's to record.
template <typename Row>
std::unique_ptr<Slot> DescribedLike(const Row& like) {
  auto s = std::make_unique<Slot>();
  for (std::size_t i = 0; i < like.size(); ++i) {
    const soci::column_properties& p = like.get_properties(i);
    s->row.add_properties(p);
    switch (p.get_data_type()) {
      case soci::dt_string: AddHolder<std::string>(*s); break;
      case soci::dt_date: AddHolder<std::tm>(*s); break;
      case soci::dt_double: AddHolder<double>(*s); break;
      case soci::dt_integer: AddHolder<int>(*s); break;
      case soci::dt_long_long: AddHolder<long long>(*s); break;
      default: AddHolder<unsigned long long>(*s); break;
    }
  }
  return s;
}

std::unique_ptr<Slot> SlotLike(const soci::row& like) {
  auto s = DescribedLike(like);
  CopyColumnIndex(like, s->row);
  return s;
}

std::unique_ptr<Slot> SlotLike(const RowCursor& like) {
  auto s = DescribedLike(like);
  for (std::size_t i = 0; i < like.size(); ++i) SetReplyColumnType(s->row, i, like.column_type(i));
  return s;
}

template <typename T>
void Put(std::string& out, const T& v) {
  out.append(reinterpret_cast<const char*>(&v), sizeof v);
}
template <typename T>
T Take(const char*& at) {
  T v;
  std::memcpy(&v, at, sizeof v);
  at += sizeof v;
  return v;
}

// A cell's value as its holder gives it.
template <typename T>
T ValueOf(const soci::row& r, std::size_t i) {
  return detail::HolderGet<T>(r, i);
}
template <typename T>
T ValueOf(const RowCursor& r, std::size_t i) {
  return r.get<T>(i);
}
std::string_view TextOf(const soci::row& r, std::size_t i, std::string& copy) {
  return copy = detail::HolderGet<std::string>(r, i);
}
// A text, or a decimal whose server text is what the holder gets, from its bytes in the reply.
std::string_view TextOf(const RowCursor& r, std::size_t i, std::string& copy) {
  std::string_view bytes;
  if (r.TextCell(i, bytes) || r.DecimalTextCell(i, bytes)) return bytes;
  return copy = r.get<std::string>(i);
}

}  // namespace

struct KeptRows::Shared {
  std::vector<soci::data_type> types;
  std::vector<std::unique_ptr<Slot>> slots;  // [0] made with the first row kept
  std::size_t busy = 0;                      // slots in use by Reads under way
};

KeptRows::KeptRows() = default;
KeptRows::~KeptRows() = default;

// The first row kept gives the columns; a later one must have the same.
template <typename Row>
bool KeptRows::SameColumns(const Row& r) {
  if (!shared_) {
    auto s = std::make_unique<Shared>();
    for (std::size_t i = 0; i < r.size(); ++i) {
      const soci::data_type t = r.get_properties(i).get_data_type();
      if (!Kept(t)) return false;
      s->types.push_back(t);
    }
    s->slots.push_back(SlotLike(r));
    shared_ = std::move(s);
    return true;
  }
  const soci::row& first = shared_->slots[0]->row;
  if (r.size() != shared_->types.size()) return false;
  for (std::size_t i = 0; i < r.size(); ++i) {
    const soci::column_properties& p = r.get_properties(i);
    if (p.get_data_type() != shared_->types[i] || p.get_name() != first.get_properties(i).get_name()) return false;
  }
  return true;
}

bool KeptRows::Keep(const soci::row& r, std::size_t* index) { return KeepValues(r, index); }

bool KeptRows::Keep(const RowCursor& r, std::size_t* index) {
  if (const soci::row* row = r.sociRow()) return Keep(*row, index);
  // A cursor's columns are those of its first row: they are compared once.
  const bool checked = shared_ && r.serial() == checkedCursor_;
  if (!KeepValues(r, index, checked)) return false;
  checkedCursor_ = r.serial();
  return true;
}

template <typename Row>
bool KeptRows::KeepValues(const Row& r, std::size_t* index, bool checked) {
  if (!checked && !SameColumns(r)) return false;
  const std::size_t start = bytes_.size();
  try {
    for (std::size_t i = 0; i < r.size(); ++i) {
      const soci::indicator ind = r.get_indicator(i);
      bytes_.push_back(static_cast<char>(ind));
      if (ind == soci::i_null) continue;
      switch (shared_->types[i]) {
        case soci::dt_string: {
          std::string copy;
          const std::string_view v = TextOf(r, i, copy);
          Put(bytes_, static_cast<std::uint32_t>(v.size()));
          bytes_ += v;
          break;
        }
        case soci::dt_date: Put(bytes_, ValueOf<std::tm>(r, i)); break;
        case soci::dt_double: Put(bytes_, ValueOf<double>(r, i)); break;
        case soci::dt_integer: Put(bytes_, ValueOf<int>(r, i)); break;
        case soci::dt_long_long: Put(bytes_, ValueOf<long long>(r, i)); break;
        default: Put(bytes_, ValueOf<unsigned long long>(r, i)); break;
      }
    }
  } catch (const std::exception&) {
    // a holder of another type than its column's description says
    bytes_.resize(start);
    return false;
  }
  if (index) *index = starts_.size();
  starts_.push_back(static_cast<std::uint32_t>(start));
  return true;
}

bool KeptRows::Read(std::size_t index, const std::function<void(const soci::row&)>& use) {
  if (!shared_ || index >= starts_.size()) return false;
  Shared& sh = *shared_;
  if (sh.busy == sh.slots.size()) sh.slots.push_back(SlotLike(sh.slots[0]->row));
  Slot& s = *sh.slots[sh.busy];
  struct Busy {
    std::size_t& n;
    ~Busy() { --n; }
  } busy{++sh.busy};
  const char* at = bytes_.data() + starts_[index];
  for (std::size_t i = 0; i < sh.types.size(); ++i) {
    const auto ind = static_cast<soci::indicator>(*at++);
    *s.indicators[i] = ind;
    void* v = s.values[i];
    if (ind == soci::i_null) continue;  // a null cell's holder is never read
    switch (sh.types[i]) {
      case soci::dt_string: {
        const auto n = Take<std::uint32_t>(at);
        static_cast<std::string*>(v)->assign(at, n);
        at += n;
        break;
      }
      case soci::dt_date: *static_cast<std::tm*>(v) = Take<std::tm>(at); break;
      case soci::dt_double: *static_cast<double*>(v) = Take<double>(at); break;
      case soci::dt_integer: *static_cast<int*>(v) = Take<int>(at); break;
      case soci::dt_long_long: *static_cast<long long*>(v) = Take<long long>(at); break;
      default: *static_cast<unsigned long long*>(v) = Take<unsigned long long>(at); break;
    }
  }
  s.row.reset_get_counter();
  use(s.row);
  return true;
}

}  // namespace db
