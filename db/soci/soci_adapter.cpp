/*
 * Moves values between the client's types and the forms SOCI exchanges, and keeps reply types that
 * SOCI's row cannot describe. A used decimal or unsigned 32-bit value is wrapped in a parameter
 * that picks its binding at bind time from the session's backend name; a received one lands in a
 * temporary that convert_from_base checks and converts. For dynamic rows, the first fetch stores
 * differing reply types as marked entries in the row's private name index, where ColumnType later
 * finds them. Column lookups and typed cell reads work on the same rows.
 */
#include "db/soci/soci_adapter.h"

#include <soci/sqlite3/soci-sqlite3.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <memory>
#include <ostream>
#include <mutex>
#include <typeinfo>

#include "db/soci/kept_rows.h"
#include "platform/base/textconv.h"

namespace soci {

void type_conversion<std::wstring>::from_base(const std::string& in, indicator ind,
                                              std::wstring& out) {
  if (ind == i_null) {
    out.clear();
    return;
  }
  out = qv::Utf8ToWide(in);
}

void type_conversion<std::wstring>::to_base(const std::wstring& in, std::string& out,
                                            indicator& ind) {
  out = qv::WideToUtf8(in);
  ind = i_ok;
}

void type_conversion<decimal>::from_base(const std::string& in, indicator ind, decimal& out) {
  if (ind == i_null) db::ThrowDbError(db::kErrUsage, "Null value not allowed for this type");
  out = decimal(in);
}

void type_conversion<decimal>::to_base(const decimal& in, std::string& out, indicator& ind) {
  out = in.ToString(0);
  ind = i_ok;
}

// The fetch wrote its indicator to the caller's variable if one was given, else to ownInd. On a
// null with a caller's indicator, value_ keeps what it held before, so the caller must look at the
// indicator first.
void details::decimal_into_type::convert_from_base() {
  const indicator ind = userInd_ ? *userInd_ : ownInd;
  if (ind == i_null) {
    if (!userInd_) db::ThrowDbError(db::kErrUsage, "Null value fetched and no indicator defined.");
    return;
  }
  value_ = decimal(text);
}

void details::u32_into_type::convert_from_base() {
  const indicator ind = userInd_ ? *userInd_ : ownInd;
  if (ind == i_null) {
    if (!userInd_) db::ThrowDbError(db::kErrUsage, "Null value fetched and no indicator defined.");
    return;
  }
  // The range is checked before the cast, which would wrap silently: 4294967296 would become 0 and
  // -1 would become 4294967295.
  if (wide < 0 || wide > 4294967295LL) db::ThrowDbError(db::kErrUsage, "Value outside of allowed range.");
  value_ = static_cast<unsigned int>(wide);
}

namespace {

// Exchange types of the client's server backend beyond SOCI's own (SOCI passes
// them through to the backend unchanged).
constexpr auto kServerBackendName = "dti";
// Numbered past x_longstring to stay apart from SOCI's enumerators up to it. A backend that is
// handed one must know the same offsets.
constexpr auto x_unsigned_long_ext = static_cast<details::exchange_type>(details::x_longstring + 1);
constexpr auto x_decimal_ext = static_cast<details::exchange_type>(details::x_longstring + 2);

// A parameter whose binding is chosen when the statement binds it: on the server
// backend the variable itself with the client's exchange type, elsewhere SOCI's
// conversion (text or long long).
class UseWithOwnType : public details::use_type_base {
 public:
  // `ind` is an indicator* for single values, a std::vector<indicator>* for vectors.
  using Make = details::use_type_base* (*)(void* value, void* ind, const std::string& name);
  // Only the addresses of the value and indicator are kept, so both must outlive the statement's
  // use of them. `count` answers size() until the first bind creates inner_.
  UseWithOwnType(void* value, void* ind, const std::string& name, Make makeOwn, Make makeConverted,
                 std::size_t count)
      : value_(value), ind_(ind), name_(name), makeOwn_(makeOwn), makeConverted_(makeConverted), count_(count) {}

  // The backend is known only through the statement, so the real binding is made here on the first
  // bind. Later binds reuse it and do not choose again.
  void bind(details::statement_impl& st, int& position) override {
    if (!inner_) {
      const bool own = st.session_.get_backend_name() == kServerBackendName;
      inner_.reset((own ? makeOwn_ : makeConverted_)(value_, ind_, name_));
    }
    inner_->bind(st, position);
  }
  std::string get_name() const override { return name_; }
  // This and the calls below reach the real binding only once bind has made it; before that they
  // do nothing.
  void dump_value(std::ostream& os) const override {
    if (inner_) inner_->dump_value(os);
  }
  void pre_exec(int num) override {
    if (inner_) inner_->pre_exec(num);
  }
  void pre_use() override {
    if (inner_) inner_->pre_use();
  }
  void post_use(bool gotData) override {
    if (inner_) inner_->post_use(gotData);
  }
  void clean_up() override {
    if (inner_) inner_->clean_up();
  }
  std::size_t size() const override { return inner_ ? inner_->size() : count_; }

 private:
  void* value_;
  void* ind_;
  std::string name_;
  Make makeOwn_;
  Make makeConverted_;
  std::size_t count_;
  std::unique_ptr<details::use_type_base> inner_;
};

// The `true` declares the variable read-only to SOCI, which matters because the callers cast const
// away to pass its address as void*.
template <details::exchange_type Type>
details::use_type_base* MakeOwnUse(void* value, void* ind, const std::string& name) {
  if (ind) return new details::standard_use_type(value, Type, *static_cast<indicator*>(ind), true, name);
  return new details::standard_use_type(value, Type, true, name);
}

// `value` must point to a T: nothing checks the cast from void*, so the Make functions below have
// to pair each factory with the matching variable.
template <typename T>
details::use_type_base* MakeConvertedUse(void* value, void* ind, const std::string& name) {
  T& v = *static_cast<T*>(value);
  if (ind) return new details::input_use_type<T>(v, *static_cast<indicator*>(ind), name);
  return new details::input_use_type<T>(v, name);
}

template <details::exchange_type Type>
details::use_type_base* MakeOwnVectorUse(void* value, void* ind, const std::string& name) {
  if (ind) return new details::vector_use_type(value, Type, *static_cast<std::vector<indicator>*>(ind), name);
  return new details::vector_use_type(value, Type, name);
}

// Other backends get the elements converted (unsigned 32-bit as long long, decimals
// as text). SOCI's own vector conversion would overwrite the caller's null indicators.
template <typename T>
struct ConvertedVectorHolder {
  std::vector<typename type_conversion<T>::base_type> base;
  std::vector<indicator> inds;
};

// The holder has to be the first base. Bases are constructed in order, and vector_use_type is
// given the addresses of `base` and `inds`, which must exist by then.
template <typename T>
class ConvertedVectorUse : private ConvertedVectorHolder<T>, public details::vector_use_type {
  using Base = typename type_conversion<T>::base_type;

 public:
  ConvertedVectorUse(const std::vector<T>& value, const std::vector<indicator>* userInd, const std::string& name)
      : details::vector_use_type(&this->base, static_cast<details::exchange_type>(details::exchange_traits<Base>::x_type),
                                 this->inds, name),
        value_(value),
        userInd_(userInd) {
    // Filled at construction too, so that both vectors already have their size when the statement
    // binds them.
    Fill();
  }

 private:
  // SOCI calls this before it uses the parameter's values, so a statement executed again sends the
  // elements as they are then.
  void convert_to_base() override { Fill(); }
  void Fill() {
    this->base.resize(value_.size());
    this->inds.resize(value_.size());
    for (std::size_t i = 0; i < value_.size(); ++i) {
      // Nulls are settled before to_base, which reports i_ok and would turn a null into a value.
      // Elements past the end of a shorter indicator vector count as not null: with 3 values and 2
      // indicators, the third value is converted.
      if (userInd_ && i < userInd_->size() && (*userInd_)[i] == i_null) {
        this->inds[i] = i_null;
      } else {
        type_conversion<T>::to_base(value_[i], this->base[i], this->inds[i]);
      }
    }
  }

  const std::vector<T>& value_;
  const std::vector<indicator>* userInd_;
};

template <typename T>
details::use_type_base* MakeConvertedVectorUse(void* value, void* ind, const std::string& name) {
  return new ConvertedVectorUse<T>(*static_cast<const std::vector<T>*>(value),
                                   static_cast<const std::vector<indicator>*>(ind), name);
}

}  // namespace

// Both factories bind the value as input, so casting const away serves only to carry the address
// through void*. The vector forms below pass t.size() as it is at this moment, where a single
// value passes 1.
details::use_type_ptr details::MakeU32Use(const unsigned int& t, indicator* ind, const std::string& name) {
  return use_type_ptr(new UseWithOwnType(const_cast<unsigned int*>(&t), ind, name, &MakeOwnUse<x_unsigned_long_ext>,
                                         &MakeConvertedUse<unsigned int>, 1));
}

details::use_type_ptr details::MakeDecimalUse(const decimal& t, indicator* ind, const std::string& name) {
  return use_type_ptr(new UseWithOwnType(const_cast<decimal*>(&t), ind, name, &MakeOwnUse<x_decimal_ext>,
                                         &MakeConvertedUse<decimal>, 1));
}

details::use_type_ptr details::MakeU32VectorUse(const std::vector<unsigned int>& t, std::vector<indicator>* ind,
                                                const std::string& name) {
  return use_type_ptr(new UseWithOwnType(const_cast<std::vector<unsigned int>*>(&t), ind, name,
                                         &MakeOwnVectorUse<x_unsigned_long_ext>,
                                         &MakeConvertedVectorUse<unsigned int>, t.size()));
}

details::use_type_ptr details::MakeDecimalVectorUse(const std::vector<decimal>& t, std::vector<indicator>* ind,
                                                    const std::string& name) {
  return use_type_ptr(new UseWithOwnType(const_cast<std::vector<decimal>*>(&t), ind, name,
                                         &MakeOwnVectorUse<x_decimal_ext>, &MakeConvertedVectorUse<decimal>,
                                         t.size()));
}

namespace {

// The row's name index is the one place a row offers for data of its own: the
// reply's types are kept there under names no column can have, so they live and
// die with the row and are gone when it is described anew. (Explicit
// instantiation may name a private member.)
using RowIndex = std::map<std::string, std::size_t>;
struct RowIndexTag {};
RowIndex row::* RowIndexOf(RowIndexTag);
template <RowIndex row::* Member>
struct RowIndexAccess {
  // Instantiating the template makes this friend the definition of the RowIndexOf declared above.
  // The tag argument lets code outside the template call it and get the member pointer back.
  friend RowIndex row::* RowIndexOf(RowIndexTag) { return Member; }
};
template struct RowIndexAccess<&row::index_>;

// The same for the row's holders.
using RowHolders = std::vector<details::holder*>;
struct RowHoldersTag {};
RowHolders row::* RowHoldersOf(RowHoldersTag);
template <RowHolders row::* Member>
struct RowHoldersAccess {
  friend RowHolders row::* RowHoldersOf(RowHoldersTag) { return Member; }
};
template struct RowHoldersAccess<&row::holders_>;

constexpr char kTypeMark = '\x01';

// Position 12 gives the mark byte followed by the digits 12. Writers, ColumnType and the clearing
// loop in post_fetch all rely on this form.
std::string TypeKey(std::size_t pos) { return kTypeMark + std::to_string(pos); }

}  // namespace

void details::typed_row_into_type::define(statement_impl& st, int&) {
  // Kept because post_fetch has to ask this statement's backend for the reply types.
  statement_ = &st;
  st.set_row(&row_);
}

// The counter is reset before the early return because every fetched row must be read from its
// first column again. The types are recorded once per binding, on the first fetch, whether or not
// it brought data.
void details::typed_row_into_type::post_fetch(bool gotData, bool) {
  row_.reset_get_counter();
  if (recorded_ || !statement_) return;
  recorded_ = true;
  RowIndex& index = row_.*RowIndexOf(RowIndexTag{});
  // Marks from an earlier use of the same row object go first, or a column could report a type
  // from another reply. erase returns the next valid iterator, so the loop never advances an
  // erased one.
  for (auto it = index.begin(); it != index.end();) {
    it = (!it->first.empty() && it->first[0] == kTypeMark) ? index.erase(it) : std::next(it);
  }
  // A backend without ReplyColumnTypes gives null here. Its rows then carry no marks, and
  // ColumnType answers with the described type.
  const auto* typed = dynamic_cast<const db::ReplyColumnTypes*>(statement_->get_backend());
  if (!typed) return;
  for (std::size_t i = 0; i < row_.size(); ++i) {
    const int own = typed->ReplyColumnType(static_cast<int>(i));
    // Only a difference is stored. A decimal column described as text compares 3 with 0 and gets
    // an entry; a plain text column compares 0 with 0 and gets none. An unknown type, -1, is
    // skipped.
    if (own >= 0 && own != db::FromSociDataType(row_.get_properties(i).get_data_type())) index[TypeKey(i)] = own;
  }
  (void)gotData;
}

void details::RefuseWideCTextInto() { db::ThrowDbError(db::kErrUsage, "cant select into wchar_t *"); }

// A null pointer is sent as a database null, while an empty text is sent as an empty value with
// i_ok.
void type_conversion<const wchar_t*>::to_base(const wchar_t* const& in, std::string& out,
                                              indicator& ind) {
  if (!in) {
    out.clear();
    ind = i_null;
    return;
  }
  out = qv::WideToUtf8(in);
  ind = i_ok;
}

}  // namespace soci

namespace db {

// The results are db's enumerators, numbered differently from SOCI's, so a plain cast would not
// do. dt_decimal and dt_unsigned_long never come from here; they reach ColumnType only through the
// marks.
data_type FromSociDataType(int t) {
  switch (static_cast<soci::data_type>(t)) {
    case soci::dt_date: return dt_date;
    case soci::dt_double: return dt_double;
    case soci::dt_integer: return dt_integer;
    case soci::dt_long_long: return dt_long_long;
    case soci::dt_unsigned_long_long: return dt_unsigned_long_long;
    default: return dt_string;
  }
}

// Works on bytes without the locale: 'd' becomes 'D', while the bytes of a multibyte UTF-8
// character lie outside a to z and stay.
std::string FoldName(std::string_view name) {
  std::string s(name);
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

namespace {

// The first of several columns with the same name wins. `pos` is left alone when none matches.
bool FindExact(const soci::row& r, std::string_view name, std::size_t& pos) {
  for (std::size_t i = 0; i < r.size(); ++i) {
    if (r.get_properties(i).get_name() == name) {
      pos = i;
      return true;
    }
  }
  return false;
}

}  // namespace

// Only the asked name is folded: tradeid finds TRADEID but not a column named TradeId. Trying the
// exact spelling first keeps such mixed-case columns reachable.
bool FindColumn(const soci::row& r, std::string_view name, std::size_t& pos) {
  if (FindExact(r, name, pos)) return true;
  return FindExact(r, FoldName(name), pos);
}

std::size_t ColumnIndex(const soci::row& r, std::string_view name) {
  std::size_t pos = 0;
  if (!FindColumn(r, name, pos)) throw soci::soci_error("Column '" + std::string(name) + "' not found");
  return pos;
}

data_type ColumnType(const soci::row& r, std::size_t pos) {
  const soci::data_type described = r.get_properties(pos).get_data_type();
  // Decimals arrive as text and unsigned 32-bit values as long long, so only these two described
  // types can hide another. The rest skip building a key and searching the map.
  if (described == soci::dt_string || described == soci::dt_long_long) {
    const auto& index = r.*soci::RowIndexOf(soci::RowIndexTag{});
    if (auto it = index.find(soci::TypeKey(pos)); it != index.end()) return static_cast<data_type>(it->second);
  }
  return FromSociDataType(described);
}

// The whole map is assigned, so name positions and type marks travel together and whatever `to`
// had in its index is replaced.
void CopyColumnIndex(const soci::row& from, soci::row& to) {
  to.*soci::RowIndexOf(soci::RowIndexTag{}) = from.*soci::RowIndexOf(soci::RowIndexTag{});
}

// A type that is unknown or equal to the described one writes nothing, and also leaves a mark
// already there in place.
void SetReplyColumnType(soci::row& to, std::size_t pos, int type) {
  const soci::data_type described = to.get_properties(pos).get_data_type();
  if (type >= 0 && type != FromSociDataType(described))
    (to.*soci::RowIndexOf(soci::RowIndexTag{}))[soci::TypeKey(pos)] = static_cast<std::size_t>(type);
}

decimal CellDecimal(const soci::row& r, std::size_t pos) { return detail::CellDecimalOf(r, pos); }

template <typename T>
T detail::HolderGet(const soci::row& r, std::size_t pos) {
  soci::details::holder* h = (r.*soci::RowHoldersOf(soci::RowHoldersTag{})).at(pos);
  // The holder's type is matched by name once; the address of its type
  // information then stands for it (such objects live as long as the program).
  static std::atomic<const std::type_info*> known{nullptr};
  const std::type_info& actual = typeid(*h);
  // Each T has its own cached address. A different address only leads to the full comparison, so
  // threads racing here at worst repeat it, and relaxed order is enough for a pointer to a
  // constant object.
  if (&actual != known.load(std::memory_order_relaxed)) {
    if (actual != typeid(soci::details::type_holder<T>)) throw std::bad_cast();
    known.store(&actual, std::memory_order_relaxed);
  }
  // SOCI's own conversion of a holder's type: a null refused, else the value.
  if (r.get_indicator(pos) == soci::i_null) throw soci::soci_error("Null value not allowed for this type");
  // The type check above is what makes this static_cast valid. As it also precedes the null check,
  // a null cell of another type raises bad_cast, not soci_error.
  return static_cast<soci::details::type_holder<T>*>(h)->template value<T>();
}

// The template's body is visible only here, so these are the types other sources can link against;
// a new T needs its own line.
template std::string detail::HolderGet<std::string>(const soci::row&, std::size_t);
template std::tm detail::HolderGet<std::tm>(const soci::row&, std::size_t);
template double detail::HolderGet<double>(const soci::row&, std::size_t);
template int detail::HolderGet<int>(const soci::row&, std::size_t);
template long long detail::HolderGet<long long>(const soci::row&, std::size_t);
template unsigned long long detail::HolderGet<unsigned long long>(const soci::row&, std::size_t);

void RegisterSqliteBackend() {
  static std::once_flag once;
  std::call_once(once, [] { soci::dynamic_backends::register_backend("sqlite3", *soci::factory_sqlite3()); });
}

}  // namespace db
