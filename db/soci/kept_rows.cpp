#include "db/soci/kept_rows.h"

#include <cstring>
#include <ctime>
#include <exception>

#include "db/soci/soci_adapter.h"

namespace db {

namespace {

// A row object described as the kept rows' columns, with its holders' values at hand.
struct Slot {
  soci::row row;
  std::vector<void*> values;
  std::vector<soci::indicator*> indicators;
};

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

std::unique_ptr<Slot> SlotLike(const soci::row& like) {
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
  CopyColumnIndex(like, s->row);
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

}  // namespace

struct KeptRows::Shared {
  std::vector<soci::data_type> types;
  std::vector<std::unique_ptr<Slot>> slots;  // [0] made with the first row kept
  std::size_t busy = 0;                      // slots in use by Reads under way
};

KeptRows::KeptRows() = default;
KeptRows::~KeptRows() = default;

bool KeptRows::Keep(const soci::row& r, std::size_t* index) {
  if (!shared_) {
    auto s = std::make_unique<Shared>();
    for (std::size_t i = 0; i < r.size(); ++i) {
      const soci::data_type t = r.get_properties(i).get_data_type();
      if (!Kept(t)) return false;
      s->types.push_back(t);
    }
    s->slots.push_back(SlotLike(r));
    shared_ = std::move(s);
  } else {
    const soci::row& first = shared_->slots[0]->row;
    if (r.size() != shared_->types.size()) return false;
    for (std::size_t i = 0; i < r.size(); ++i) {
      const soci::column_properties& p = r.get_properties(i);
      if (p.get_data_type() != shared_->types[i] || p.get_name() != first.get_properties(i).get_name()) return false;
    }
  }
  const std::size_t start = bytes_.size();
  try {
    for (std::size_t i = 0; i < r.size(); ++i) {
      const soci::indicator ind = r.get_indicator(i);
      bytes_.push_back(static_cast<char>(ind));
      if (ind == soci::i_null) continue;
      switch (shared_->types[i]) {
        case soci::dt_string: {
          const std::string v = detail::HolderGet<std::string>(r, i);
          Put(bytes_, static_cast<std::uint32_t>(v.size()));
          bytes_ += v;
          break;
        }
        case soci::dt_date: Put(bytes_, detail::HolderGet<std::tm>(r, i)); break;
        case soci::dt_double: Put(bytes_, detail::HolderGet<double>(r, i)); break;
        case soci::dt_integer: Put(bytes_, detail::HolderGet<int>(r, i)); break;
        case soci::dt_long_long: Put(bytes_, detail::HolderGet<long long>(r, i)); break;
        default: Put(bytes_, detail::HolderGet<unsigned long long>(r, i)); break;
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
