// One page of a list read: the rows of that page and the count of every row
// that matches the same filter and search.
export interface PagedResult<T> {
  data: T[];
  total: number;
}
