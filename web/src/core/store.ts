// The one import point for Zustand, so every store is built the same way and a
// later switch (middleware, devtools, a version bump) touches a single file.
export { create } from 'zustand';
export { createStore, useStore } from 'zustand';
export type { StateCreator, StoreApi, UseBoundStore } from 'zustand';
export { useShallow } from 'zustand/react/shallow';
export { persist, createJSONStorage, subscribeWithSelector } from 'zustand/middleware';
export type { PersistOptions, PersistStorage, StorageValue } from 'zustand/middleware';
