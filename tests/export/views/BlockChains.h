#pragma once

#include "gui/editor/Block.h"

#include <memory>
#include <vector>

/// Block chains as a view's editor shows them, for the exporters to walk: groups of blocks, each
/// group led by its first block. The chain owns its blocks.
class BlockChain {
public:
    struct Piece {
        std::shared_ptr<Document> document;
        int start;
        int length;
    };

    BlockChain() = default;
    BlockChain(const BlockChain&) = delete;
    BlockChain& operator=(const BlockChain&) = delete;
    ~BlockChain() { Block::deleteAllBlock(m_head); }

    /// Appends one group of blocks.
    BlockChain& group(const std::vector<Piece>& pieces)
    {
        Block* leader = nullptr;
        for (const Piece& piece : pieces) {
            Block* b = new Block(piece.document, piece.start, piece.length, 3, nullptr, nullptr,
                                 false, 0, 2, 4, 6);
            leader = leader == nullptr ? b : leader;
            b->setGroupLeader(leader);
            if (m_tail == nullptr) {
                m_head = b;
            } else {
                m_tail->setNextBlock(b);
                b->setPrevBlock(m_tail);
            }
            m_tail = b;
        }
        return *this;
    }

    Block* head() const { return m_head; }

private:
    Block* m_head = nullptr;
    Block* m_tail = nullptr;
};
