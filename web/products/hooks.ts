// The catalogue pages read and write products and categories only through these hooks,
// under `productKeys` and `categoryKeys` (web/data). Product writes also mark the
// document pickers' product list stale.
import { useQuery } from "@tanstack/react-query";
import { categoryKeys, productKeys, recordWriteHooks, touchedBy } from "@/data";
import {
  createProduct,
  getDefaultTaxRate,
  getProduct,
  listCategories,
  listCategoryOptions,
  listProducts,
  updateProduct,
} from "./repository";
import type { ProductInput, ProductTypeFilter } from "./types";

const CATEGORY_OPTIONS_FRESH_MS = 5 * 60 * 1000;

export function useProducts(type: ProductTypeFilter, page: number, pageSize: number, search?: string) {
  return useQuery({
    queryKey: productKeys.list(type, page, pageSize, search),
    queryFn: () => listProducts({ type, page, pageSize, search }),
  });
}

export function useProduct(id: string | undefined) {
  return useQuery({
    queryKey: productKeys.detail(id ?? ""),
    queryFn: () => getProduct(id!),
    enabled: !!id,
  });
}

export function useCategories() {
  return useQuery({ queryKey: categoryKeys.list, queryFn: listCategories });
}

export function useCategoryOptions() {
  return useQuery({ queryKey: categoryKeys.options, queryFn: listCategoryOptions, staleTime: CATEGORY_OPTIONS_FRESH_MS });
}

/** The rate a new product starts with; read only while `enabled`. */
export function useDefaultTaxRate(enabled: boolean) {
  return useQuery({ queryKey: productKeys.defaultTaxRate, queryFn: getDefaultTaxRate, enabled });
}

const productWrites = recordWriteHooks<ProductInput>({
  create: createProduct,
  update: updateProduct,
  touchedByCreate: touchedBy.productCreated,
  touchedByUpdate: touchedBy.productUpdated,
});

export const useCreateProduct = productWrites.useCreate;
export const useUpdateProduct = productWrites.useUpdate;
