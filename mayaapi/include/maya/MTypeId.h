#pragma once

// Identifier of a node type or data type; unique among all registered types.
class MTypeId {
  public:
    MTypeId() : id_(0) {}
    MTypeId(unsigned int id) : id_(id) {}

    unsigned int id() const { return id_; }
    bool operator==(const MTypeId& other) const { return id_ == other.id_; }
    bool operator!=(const MTypeId& other) const { return id_ != other.id_; }

  private:
    unsigned int id_;
};
