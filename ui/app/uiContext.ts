// A provider with a hook; using the hook outside its provider is a programming error.
import { createContext, useContext } from "react";

export function createUiContext<T>(name: string) {
  const Context = createContext<T | null>(null);
  Context.displayName = name;
  function useUi(): T {
    const value = useContext(Context);
    if (value === null) throw new Error(`use${name} must be used inside ${name}Provider`);
    return value;
  }
  return [Context, useUi] as const;
}
