/*
 * Binds an object to one of its member functions behind an abstract base, so that calling code can
 * run it without knowing the object's class. Callback0 takes no argument, and Callback1 passes one
 * through.
 */
#pragma once

// An object and one of its member functions. Receivers store clone().
class Callback0Base {
public:
    virtual ~Callback0Base() {}
    virtual void operator()() const = 0;
    virtual Callback0Base* clone() const = 0;
};

template <class T>
class Callback0 : public Callback0Base {
public:
    typedef void (T::*Method)();
    Callback0(T* obj, Method m) : object(obj), method(m) {}
    void operator()() const override { (object->*method)(); }
    // The caller owns the new copy and deletes it through the base's virtual destructor.
    Callback0Base* clone() const override { return new Callback0<T>(object, method); }

private:
    // Not owned: clones share this pointer, so the object must outlive them all.
    T* object;
    Method method;
};

template <class A>
class Callback1Base {
public:
    virtual ~Callback1Base() {}
    virtual void operator()(A) const = 0;
    virtual Callback1Base<A>* clone() const = 0;
};

template <class A, class T>
class Callback1 : public Callback1Base<A> {
public:
    typedef void (T::*Method)(A);
    Callback1(T* obj, Method m) : object(obj), method(m) {}
    void operator()(A a) const override { (object->*method)(a); }
    Callback1Base<A>* clone() const override { return new Callback1<A, T>(object, method); }

private:
    T* object;
    Method method;
};
