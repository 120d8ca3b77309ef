#pragma once
// Whether a view still exists. A command that runs a modal loop or a wait
// that dispatches messages may find its view destroyed on return (the window
// closed meanwhile); it keeps a witness across the loop and asks it after.
#include <memory>

class CViewLifetime {
public:
    class Witness {
    public:
        explicit Witness(std::shared_ptr<const bool> alive) : m_alive(std::move(alive)) {}
        bool IsAlive() const { return *m_alive; }

    private:
        std::shared_ptr<const bool> m_alive;
    };

    CViewLifetime() = default;
    CViewLifetime(const CViewLifetime&) = delete;
    CViewLifetime& operator=(const CViewLifetime&) = delete;
    ~CViewLifetime() { *m_alive = false; }

    Witness Watch() const { return Witness(m_alive); }

private:
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
